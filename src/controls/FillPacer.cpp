#include "FillPacer.h"

#include <QCursor>
#include <QGuiApplication>

FillPacer::FillPacer(const FillPace &pace) : FPace(pace), FNextStepMs(pace.firstStepMs)
{
    FClock.start();
}

bool FillPacer::stepDue()
{
    const qint64 now = FClock.elapsed();
    if (now < FNextStepMs)
        return false;
    FNextStepMs = now + FPace.stepIntervalMs;
    return true;
}

FillPacer::~FillPacer()
{
    if (FBusy)
        QGuiApplication::restoreOverrideCursor();
}

void FillPacer::showBusy()
{
    if (FBusy)
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    FBusy = true;
}
