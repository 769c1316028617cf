#include "LoadForms.h"

#include "Accessibility.h"
#include "FormAttributes.h"
#include "TabOrder.h"
#include "controls/ControlIcons.h"
#include "TdbForm.h"
#include "platform/EngineError.h"
#include "platform/FormBase.h"
#include "platform/VclColor.h"
#include "project/Project.h"

#include <QDomDocument>
#include <QFile>
#include <QWidget>

#include <memory>

namespace {

QDomElement readMainElement(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(fileName, file.errorString()));
    QDomDocument document;
    QString message;
    int line = 0, column = 0;
    if (!document.setContent(&file, &message, &line, &column))
        throw EngineError(QStringLiteral("%1 (line %2, column %3) in %4")
                              .arg(message).arg(line).arg(column).arg(fileName));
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
// the engine's own windows included, without regard to case.
void checkFormName(const QString &name, const Project &project, const FormBase *renamed)
{
    if (!FormBase::isValidIdentifier(name))
        throw EngineError(QStringLiteral("Form name \"%1\" is not a valid identifier").arg(name));
    bool taken = project.reservedFormNames.contains(name, Qt::CaseInsensitive);
    for (FormBase *form : project.forms())
        if (form != renamed && form->name().compare(name, Qt::CaseInsensitive) == 0)
            taken = true;
    if (taken)
        throw EngineError(QStringLiteral("A form named %1 already exists").arg(name));
}

} // namespace

void LoadForms(FormBase &mainForm, const QString &fileName, Project &project,
               FormEvents &events)
{
    const QDomElement root = readMainElement(fileName);
    // The image lists every button and file field shares, drawn once.
    const QList<QIcon> buttonIcons = ButtonIcons();
    const QList<QIcon> buttonEditIcons = ButtonEditIcons();
    const auto build = [&](FormBase &form, const QDomElement &element) {
        CreateControls(form, element, events, buttonIcons, buttonEditIcons);
        ApplyFormTabOrder(form);
        NameControlsForAccessibility(form);
    };
    const QDomNodeList children = root.childNodes();
    bool first = true;
    for (int i = 0; i < children.size(); ++i) {
        const QDomElement element = children.at(i).toElement();
        if (element.isNull())
            continue;
        const QString name = element.tagName();
        if (first) {
            first = false;
            mainForm.setSizeable(FormAttributes::boolean(element, QStringLiteral("Sizeable")));
            mainForm.setClientSize(FormAttributes::integer(element, QStringLiteral("Width"), 640),
                                   FormAttributes::integer(element, QStringLiteral("Height"), 480));
            build(mainForm, element);
            mainForm.widget()->setWindowTitle(FormAttributes::text(element, QStringLiteral("Caption")));
            checkFormName(name, project, &mainForm);
            mainForm.widget()->setObjectName(name);
            applyColor(mainForm, element);
            continue;
        }
        checkFormName(name, project, nullptr);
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
    }
}
