#pragma once

#include <QDialog>

// Shows a picture of an image field full size; not modal.
class TfrmVantrelImageViewer : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmVantrelImageViewer(QWidget *parent = nullptr);
};
