#include "TfrmVantrelImageViewer.h"

TfrmVantrelImageViewer::TfrmVantrelImageViewer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVantrelImageViewer"));
    setWindowTitle(QStringLiteral("Просмотр изображений"));
    resize(664, 481);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}
