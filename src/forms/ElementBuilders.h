#pragma once

#include <QDomElement>
#include <QIcon>
#include <QList>
#include <QString>

class FormBase;
class FormEvents;
class Project;
class QWidget;
struct Anchors;

// The image lists every button, file field and picture field shares, drawn once per load.
struct ControlImages
{
    QList<QIcon> buttons;
    QList<QIcon> buttonEdit;
    QList<QIcon> pictureToolbar;
};

// What every element step needs: the form that owns the control, the container that
// parents it, the main window's handlers, and the image lists.
struct BuildContext
{
    FormBase &form;
    QWidget *container;
    FormEvents &events;
    Project *project;
    const ControlImages &images;
};

// One element kind: the steps that create the control and read its own attributes, and
// whether the font and tab passes apply to it.
struct ElementKind
{
    const char *tag;
    QWidget *(*build)(const BuildContext &, const QDomElement &);
    bool fontPass;
    bool tabPass;
};

// The kinds of forms.xml, found by their exact tag; nullptr for any other tag.
const ElementKind *findElementKind(const QString &tag);

namespace ElementSteps {

// Makes the control in the context's container (with these further constructor arguments),
// gives it its component name and registers it with the form; a bad or repeated name
// throws, and the control is then freed again.
template <typename T, typename... Args>
T *create(const BuildContext &context, const QDomElement &element, const Args &...args);
void registerComponent(const BuildContext &context, QWidget *control, const QDomElement &element);

void bounds(QWidget *control, const QDomElement &element, bool readWidth = true,
            bool readHeight = true);
void anchors(QWidget *control, const QDomElement &element);
// The background colour of an input control (a "Color" attribute; the window colour when
// absent).
void inputColor(QWidget *control, const QDomElement &element);
// "(" stands for "<" and ")" for ">" in the file; anything but an allowed operator is "=".
QString translatedFilter(const QString &text, const QStringList &allowed);
QString calendarFilter(const QString &text);

} // namespace ElementSteps

// The element steps of each kind.
QWidget *buildButton(const BuildContext &, const QDomElement &);
QWidget *buildEdit(const BuildContext &, const QDomElement &);
QWidget *buildEditCount(const BuildContext &, const QDomElement &);
QWidget *buildMemo(const BuildContext &, const QDomElement &);
QWidget *buildCheckBox(const BuildContext &, const QDomElement &);
QWidget *buildDateTimePicker(const BuildContext &, const QDomElement &);
QWidget *buildMonthCalendar(const BuildContext &, const QDomElement &);
QWidget *buildComboBox(const BuildContext &, const QDomElement &);
QWidget *buildStringGrid(const BuildContext &, const QDomElement &);
QWidget *buildLabel(const BuildContext &, const QDomElement &);
QWidget *buildPanel(const BuildContext &, const QDomElement &);
QWidget *buildGroupBox(const BuildContext &, const QDomElement &);
QWidget *buildPageControl(const BuildContext &, const QDomElement &);
QWidget *buildTabSheet(const BuildContext &, const QDomElement &);
QWidget *buildImage(const BuildContext &, const QDomElement &);
QWidget *buildImageDataBase(const BuildContext &, const QDomElement &);
QWidget *buildFileToDatabase(const BuildContext &, const QDomElement &);

// Implementation of the template above.
template <typename T, typename... Args>
T *ElementSteps::create(const BuildContext &context, const QDomElement &element,
                        const Args &...args)
{
    auto *control = new T(context.container, args...);
    registerComponent(context, control, element);
    return control;
}
