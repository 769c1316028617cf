#pragma once

#include <QScrollArea>
#include <QStringList>

#include <utility>
#include <vector>

class QFormLayout;

namespace report {

class DesignerEditor;
struct DesignerTexts;
struct ReportObject;

// The properties of the selection (the first selected element's values; a change goes to
// every selected one), or of the page when nothing is selected. Each editor is named
// "prop_" and the attribute it sets ("prop_Font.Name").
class PropertyPanel : public QScrollArea
{
    Q_OBJECT

public:
    using Choices = std::vector<std::pair<QString, QString>>; // value, caption

    PropertyPanel(DesignerEditor &editor, const DesignerTexts &texts, QWidget *parent = nullptr);

    // Builds the editors again at the next turn of the event loop (never inside a signal
    // of one of them), or at once.
    void refresh();
    void rebuildNow();
    QWidget *editorFor(const QString &attribute) const;

signals:
    void editTextRequested();

private:
    void buildPage();
    void buildBand();
    void buildObject();
    void addFrameAndFill(const ReportObject &o);

    void addText(const QString &caption, const QString &attribute, const QString &value);
    // A length shown in mm: template units, or (for the page) millimetres.
    void addLength(const QString &caption, const QString &attribute, double value,
                   bool unitsToo = true);
    void addInteger(const QString &caption, const QString &attribute, int value);
    void addBool(const QString &caption, const QString &attribute, bool value);
    void addChoice(const QString &caption, const QString &attribute, const Choices &choices,
                   const QString &value, bool editable = false);
    void addColor(const QString &caption, const QString &attribute, qint32 value, bool allowNone);
    // One bit of a set of bits (frame sides, font style).
    void addBit(const QString &caption, const QString &attribute, int bits, int bit);
    void addFontSize(int height);
    void addMemoText(const QString &value);

    void commit(const QString &attribute, const QString &value);
    void commitAll(const std::vector<std::pair<QString, QString>> &values);

    DesignerEditor &m_editor;
    const DesignerTexts &m_texts;
    QFormLayout *m_form = nullptr;
    QStringList m_targets; // the elements the editors were built for (empty: the page)
    bool m_pending = false;
};

} // namespace report
