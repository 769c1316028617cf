#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// How a fill of a grid the user can see is shown while it runs. Times are milliseconds
// from the fill's start.
struct FillPace
{
    // Rows read between two looks at the clock.
    int rowsPerCheck = 64;
    // The first rows appear once the fill has run this long; a fill done sooner shows all
    // its rows at once, exactly as a fill out of sight does.
    int firstStepMs = 30;
    // After that the rows read since the last step appear every so often.
    int stepIntervalMs = 150;
    // The count read so far goes to the status line once the fill has run this long.
    int progressAfterMs = 500;
};

// Tells a fill when its next step is due: when the rows read so far are to be shown and the
// window given the chance to repaint.
class FillPacer
{
public:
    explicit FillPacer(const FillPace &pace);
    ~FillPacer();
    FillPacer(const FillPacer &) = delete;
    FillPacer &operator=(const FillPacer &) = delete;

    // After each row appended: whether a step is due now. Cheap; the clock is read only
    // every rowsPerCheck rows.
    bool rowAppended()
    {
        if (++FRowsSinceCheck < FPace.rowsPerCheck)
            return false;
        FRowsSinceCheck = 0;
        return stepDue();
    }
    // Whether the fill has run long enough for its progress to be worth showing.
    bool showsProgress() const { return FClock.elapsed() >= FPace.progressAfterMs; }
    // From the first step to the end of the fill the pointer shows the wait cursor: input
    // waits until the rows it would act on are all there.
    void showBusy();

private:
    bool stepDue();

    FillPace FPace;
    QElapsedTimer FClock;
    qint64 FNextStepMs;
    int FRowsSinceCheck = 0;
    bool FBusy = false;
};
