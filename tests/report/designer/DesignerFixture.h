#pragma once

#include "FakeServices.h"
#include "report/designer/DesignerDocument.h"
#include "report/designer/DesignerWindow.h"
#include "report/template/TemplateWriter.h"

#include <QApplication>
#include <QByteArray>
#include <QGraphicsView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A designer window on fake dialogs and a small data set, and what its tests ask of it.
struct DesignerFixture
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<report::DesignerWindow> window;

    explicit DesignerFixture(report::ReportDataSet data = {}, bool reportData = true,
                             int languageId = 0x0409)
    {
        report::DesignerRequest request;
        request.languageId = languageId;
        request.data = std::move(data);
        request.reportData = reportData;
        request.folder = dir.path();
        request.dialogs = &dialogs;
        window = std::make_unique<report::DesignerWindow>(request);
    }
    report::DesignerWindow &w() { return *window; }
    QByteArray xml() { return report::writeTemplateData(window->document().model()); }
    QString path(const QString &name) const { return dir.filePath(name); }
};

inline QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The drop of a data tree item on the view, as a drag ending there delivers it.
inline bool dropOnView(QGraphicsView &view, const QMimeData &data, QPointF scenePos)
{
    const QPoint at = view.mapFromScene(scenePos);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &drop);
    return drop.isAccepted();
}
