#include "LoadForms.h"

#include "Accessibility.h"
#include "ElementBuilders.h"
#include "FormAttributes.h"
#include "LabelCaptions.h"
#include "TabOrder.h"
#include "TdbForm.h"
#include "controls/ControlIcons.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/RegularFile.h"
#include "platform/VclColor.h"
#include "platform/XmlNesting.h"
#include "project/Project.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QEventLoop>
#include <QSet>
#include <QWidget>

#include <memory>

namespace {

QDomElement readMainElement(const QString &fileName)
{
    const QByteArray data = ReadRegularFile(fileName);
    // The DOM is built, and freed, by walking it element by element: a file nested
    // deeper than any form needs is refused before there is one.
    CheckXmlNesting(data, fileName);
    QDomDocument document;
    QString message;
    int line = 0, column = 0;
    if (!document.setContent(data, &message, &line, &column))
        throw EngineError(QStringLiteral("%1 (line %2, column %3) in %4")
                              .arg(message)
                              .arg(line)
                              .arg(column)
                              .arg(fileName));
    const QDomElement root = document.documentElement();
    if (root.tagName() != QStringLiteral("main"))
        throw EngineError(QStringLiteral("The element \"main\" is not found in %1").arg(fileName));
    return root;
}

void applyColor(FormBase &form, const QDomElement &element)
{
    int value;
    if (!FormAttributes::parseInteger(element.attribute(QStringLiteral("Color")), &value))
        return;
    QWidget *w = form.clientArea();
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, vclColor(value, form.widget()->palette()));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

// A form's name must be an identifier and unique among every form of the program,
// the engine's own windows included, without regard to case. The names taken are kept
// case-folded, so a project of many forms is not scanned once for each of them.
class FormNames
{
public:
    FormNames(const Project &project, const FormBase *renamed)
    {
        for (const QString &name : project.reservedFormNames)
            m_taken.insert(name.toCaseFolded());
        for (FormBase *form : project.forms())
            if (form != renamed)
                m_taken.insert(form->name().toCaseFolded());
    }

    // Throws when the name may not be given; otherwise takes it.
    void take(const QString &name)
    {
        if (!FormBase::isValidIdentifier(name))
            throw EngineError(
                QStringLiteral("Form name \"%1\" is not a valid identifier").arg(name));
        const QString folded = name.toCaseFolded();
        if (m_taken.contains(folded))
            throw EngineError(QStringLiteral("A form named %1 already exists").arg(name));
        m_taken.insert(folded);
    }

private:
    QSet<QString> m_taken;
};

// What building a form leaves for the event loop (polish and layout requests, the item
// views' zero-time layout timers) is done before the next form. Qt keeps pending events and
// timers in single lists that it searches from the front, so left to pile up over hundreds
// of hidden forms they would make every widget built later slower than the one before. The
// work is the same the first pass of the event loop would do; user input waits for it.
void settlePendingWork()
{
    // A pass can leave work of its own (a layout done starts a view's next timer); a few
    // passes finish it.
    QEventLoop loop;
    for (int pass = 0; pass < 4; ++pass)
        if (!loop.processEvents(QEventLoop::ExcludeUserInputEvents |
                                QEventLoop::ExcludeSocketNotifiers))
            break;
}

} // namespace

void LoadForms(FormBase &mainForm, const QString &fileName, Project &project, FormEvents &events)
{
    const QDomElement root = readMainElement(fileName);
    const ControlImages images{ButtonIcons(), ButtonEditIcons(), ImageDataBaseIcons()};
    const auto build = [&](FormBase &form, const QDomElement &element) {
        CreateControls(form, element, events, images);
        ApplyFormTabOrder(form);
        NameControlsForAccessibility(form);
        ShowFreeLabelCaptions(form);
    };
    FormNames names(project, &mainForm);
    bool first = true;
    for (QDomElement element = root.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        const QString name = element.tagName();
        if (first) {
            first = false;
            mainForm.setSizeable(FormAttributes::boolean(element, QStringLiteral("Sizeable")));
            mainForm.setClientSize(FormAttributes::integer(element, QStringLiteral("Width"), 640),
                                   FormAttributes::integer(element, QStringLiteral("Height"), 480));
            build(mainForm, element);
            mainForm.widget()->setWindowTitle(
                FormAttributes::text(element, QStringLiteral("Caption")));
            names.take(name);
            mainForm.widget()->setObjectName(name);
            applyColor(mainForm, element);
            settlePendingWork();
            continue;
        }
        names.take(name);
        // Owned by the project for the whole run, like every secondary form.
        auto owned = std::make_unique<TdbForm>(&events);
        TdbForm *form = owned.get();
        form->setObjectName(name);
        form->setProject(&project);
        project.adoptForm(std::move(owned));
        applyColor(*form, element);
        form->setWindowTitle(FormAttributes::text(element, QStringLiteral("Caption")));
        form->setSizeable(FormAttributes::boolean(element, QStringLiteral("Sizeable")));
        form->setClientSize(FormAttributes::integer(element, QStringLiteral("Width"), 640),
                            FormAttributes::integer(element, QStringLiteral("Height"), 480));
        build(*form, element);
        settlePendingWork();
    }
}
