#pragma once

#include <QDialog>

// The About window: the engine's name and version.
class TfrmVantrelAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVantrelAbout(QWidget *parent = nullptr);
};
