#pragma once

#include <QDialog>

struct TLang;
class QFrame;
class QLabel;
class QPixmap;
class QPushButton;

// The About window: the engine's side picture, who designed it, its name and version.
// Shown modally from the main menu; a fixed single border with the system menu only.
class TfrmVantrelAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVantrelAbout(QWidget *parent = nullptr);
    // The caption and the texts in the interface language (English until then).
    void applyTexts(const TLang &texts);

    QLabel *Image1 = nullptr;
    QLabel *LinkLabel1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QFrame *Bevel1 = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Button1Click();
    void LinkLabel1LinkClick(const QString &link);
    // Painted here rather than shipped as a file: 169 x 350, a gradient panel with the name.
    static QPixmap sidePicture();
};
