#include "report/script/ScriptObjects.h"

#include "platform/PathIgnoringCase.h"
#include "platform/RegularFile.h"
#include "report/expr/ExprNode.h"
#include "report/expr/ValueText.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace report {

namespace {

// The largest picture a script loads, as for a picture a template links to.
constexpr qint64 kMaxScriptPictureBytes = qint64(64) << 20;

[[noreturn]] void refuse(const QString &message)
{
    throw EvalFailure{message};
}

double number(const ReportValue &v, const QString &property)
{
    double d = 0;
    if (!v.toNumber(&d) || !std::isfinite(d))
        refuse(QStringLiteral("%1 needs a number").arg(property));
    return d;
}

qint32 whole(const ReportValue &v, const QString &property)
{
    const double d = number(v, property);
    if (std::fabs(d) > 2147483647.0)
        refuse(QStringLiteral("%1: the number is too large").arg(property));
    return qint32(std::llround(d));
}

// Lengths stay within what the template reader accepts.
double length(const ReportValue &v, const QString &property)
{
    const double d = number(v, property);
    if (std::fabs(d) > 100000)
        refuse(QStringLiteral("%1: %2 is out of range").arg(property).arg(d));
    return d;
}

// The parts objects and bands share: font, fill, frame.
std::optional<ReportValue> fontValue(const ReportFont &f, const QString &p)
{
    if (p == u"font.color")
        return ReportValue::fromInteger(f.color);
    if (p == u"font.style")
        return ReportValue::fromInteger(f.style);
    if (p == u"font.size")
        return ReportValue::fromReal(f.pickedPointSize());
    if (p == u"font.height")
        return ReportValue::fromInteger(f.height);
    if (p == u"font.name")
        return ReportValue::fromText(f.name);
    return std::nullopt;
}

bool setFont(ReportFont &f, const QString &p, const ReportValue &v, const QString &text)
{
    if (p == u"font.color")
        f.color = whole(v, p);
    else if (p == u"font.style")
        f.style = whole(v, p) & 15;
    else if (p == u"font.size") {
        const double size = number(v, p);
        if (size <= 0 || size > 2000)
            refuse(QStringLiteral("Font.Size: %1 is out of range").arg(size));
        f.height = -int(std::lround(size * 96.0 / 72.0));
    } else if (p == u"font.height") {
        const qint32 h = whole(v, p);
        if (h == 0 || std::abs(h) > 2700)
            refuse(QStringLiteral("Font.Height: %1 is out of range").arg(h));
        f.height = h;
    } else if (p == u"font.name")
        f.name = text;
    else
        return false;
    return true;
}

std::optional<ReportValue> boxValue(const ReportFill &fill, const ReportFrame &frame,
                                    const QString &p)
{
    if (p == u"color" || p == u"fill.backcolor")
        return ReportValue::fromInteger(fill.backColor);
    if (p == u"frame.typ")
        return ReportValue::fromInteger(frame.typ);
    if (p == u"frame.color")
        return ReportValue::fromInteger(frame.color);
    if (p == u"frame.width")
        return ReportValue::fromReal(frame.width);
    return std::nullopt;
}

bool setBox(ReportFill &fill, ReportFrame &frame, const QString &p, const ReportValue &v)
{
    if (p == u"color" || p == u"fill.backcolor") {
        fill.backColor = whole(v, p);
        fill.gradient = false;
    } else if (p == u"frame.typ")
        frame.typ = whole(v, p) & 15;
    else if (p == u"frame.color")
        frame.color = whole(v, p);
    else if (p == u"frame.width") {
        const double w = length(v, p);
        frame.width = std::max(0.0, w);
    } else
        return false;
    return true;
}

// Left, Top, Width, Height of an object or a band.
struct Geometry
{
    double &left, &top, &width, &height;
};

std::optional<ReportValue> geometryValue(const Geometry &g, const QString &p)
{
    if (p == u"left")
        return ReportValue::fromReal(g.left);
    if (p == u"top")
        return ReportValue::fromReal(g.top);
    if (p == u"width")
        return ReportValue::fromReal(g.width);
    if (p == u"height")
        return ReportValue::fromReal(g.height);
    return std::nullopt;
}

bool setGeometry(const Geometry &g, const QString &p, const ReportValue &v)
{
    if (p == u"left")
        g.left = length(v, p);
    else if (p == u"top")
        g.top = length(v, p);
    else if (p == u"width")
        g.width = length(v, p);
    else if (p == u"height")
        g.height = std::max(0.0, length(v, p));
    else
        return false;
    return true;
}

} // namespace

ScriptObjects::ScriptObjects(ReportTemplate &report, const QString &projectFolder,
                             const FormatSettings &settings)
    : m_projectFolder(projectFolder), m_settings(settings)
{
    auto add = [this](const QString &name, Target t) {
        const QString key = name.toCaseFolded();
        if (!name.isEmpty() && !m_byName.contains(key))
            m_byName.insert(key, t);
    };
    for (ReportPage &page : report.pages) {
        add(page.name, Target{nullptr, nullptr, &page});
        for (ReportObject &o : page.objects)
            add(o.name, Target{&o, nullptr, nullptr});
        for (ReportBand &band : page.bands) {
            add(band.name, Target{nullptr, &band, nullptr});
            for (ReportObject &o : band.objects)
                add(o.name, Target{&o, nullptr, nullptr});
        }
    }
}

QString ScriptObjects::text(const ReportValue &v) const
{
    return valueText(v, m_settings);
}

std::optional<ReportValue> ScriptObjects::value(const QStringList &path,
                                                const std::vector<ReportValue> &args)
{
    if (path.size() < 2)
        return std::nullopt;
    const QString property = path.mid(1).join(u'.').toLower();
    if (path[0].compare(u"engine", Qt::CaseInsensitive) == 0)
        return engineValue(property, args);
    const auto it = m_byName.constFind(path[0].toCaseFolded());
    if (it == m_byName.constEnd())
        return std::nullopt;
    if (it->object)
        return objectValue(*it->object, property, args);
    if (!args.empty())
        return std::nullopt;
    if (it->band)
        return bandValue(*it->band, property);
    if (property == u"visible")
        return ReportValue::fromBoolean(it->page->visible);
    if (property == u"name")
        return ReportValue::fromText(it->page->name);
    return std::nullopt;
}

bool ScriptObjects::setValue(const QStringList &path, const std::vector<ReportValue> &args,
                             const ReportValue &value)
{
    if (path.size() < 2 || !args.empty())
        return false;
    const QString property = path.mid(1).join(u'.').toLower();
    if (path[0].compare(u"engine", Qt::CaseInsensitive) == 0) {
        if (property != u"cury" || !m_engine)
            return false;
        m_engine->setCurY(length(value, QStringLiteral("Engine.CurY")));
        return true;
    }
    const auto it = m_byName.constFind(path[0].toCaseFolded());
    if (it == m_byName.constEnd())
        return false;
    if (it->object)
        return setObject(*it->object, property, value);
    if (it->band)
        return setBand(*it->band, property, value);
    if (property == u"visible") {
        it->page->visible = truthOf(value);
        return true;
    }
    return false;
}

std::optional<ReportValue> ScriptObjects::engineValue(const QString &p,
                                                      const std::vector<ReportValue> &args)
{
    if (!m_engine || !args.empty())
        return std::nullopt;
    if (p == u"finalpass")
        return ReportValue::fromBoolean(m_engine->finalPass());
    if (p == u"cury")
        return ReportValue::fromReal(m_engine->curY());
    if (p == u"freespace")
        return ReportValue::fromReal(m_engine->freeSpace());
    if (p == u"pageno")
        return ReportValue::fromInteger(m_engine->pageNo());
    if (p == u"totalpages")
        return ReportValue::fromInteger(m_engine->totalPages());
    if (p == u"newpage") {
        m_engine->newPage();
        return ReportValue();
    }
    return std::nullopt;
}

std::optional<ReportValue> ScriptObjects::objectValue(ReportObject &o, const QString &p,
                                                      const std::vector<ReportValue> &args)
{
    if (p == u"loadfromfile" || p == u"picture.loadfromfile") {
        if (o.kind != ObjectKind::Picture)
            refuse(QStringLiteral("%1 is not a picture").arg(o.name));
        if (args.size() != 1)
            refuse(QStringLiteral("LoadFromFile takes a file name"));
        loadPicture(o, args[0]);
        return ReportValue();
    }
    if (!args.empty())
        return std::nullopt;
    if (p == u"visible")
        return ReportValue::fromBoolean(o.visible);
    if (p == u"text" || p == u"memo.text")
        return ReportValue::fromText(o.text);
    if (p == u"name")
        return ReportValue::fromText(o.name);
    if (p == u"datafield")
        return ReportValue::fromText(o.dataField);
    if (p == u"expression")
        return ReportValue::fromText(o.expression);
    if (p == u"printable")
        return ReportValue::fromBoolean(o.attributes.boolean(QStringLiteral("Printable"), true));
    if (auto v = fontValue(o.font, p))
        return v;
    if (auto v = boxValue(o.fill, o.frame, p))
        return v;
    return geometryValue(Geometry{o.left, o.top, o.width, o.height}, p);
}

bool ScriptObjects::setObject(ReportObject &o, const QString &p, const ReportValue &v)
{
    if (p == u"visible") {
        o.visible = truthOf(v);
    } else if (p == u"text" || p == u"memo.text") {
        o.text = text(v);
    } else if (p == u"datafield") {
        o.dataField = text(v);
    } else if (p == u"expression") {
        o.expression = text(v);
    } else if (p == u"printable") {
        // Kept for the script to read back; every output prints what the preview shows.
        o.attributes.set(QStringLiteral("Printable"),
                         truthOf(v) ? QStringLiteral("True") : QStringLiteral("False"));
    } else if (p.startsWith(u"font.")) {
        if (!setFont(o.font, p, v, text(v)))
            return false;
        o.parentFont = false;
    } else if (!setBox(o.fill, o.frame, p, v) &&
               !setGeometry(Geometry{o.left, o.top, o.width, o.height}, p, v)) {
        return false;
    }
    return true;
}

std::optional<ReportValue> ScriptObjects::bandValue(const ReportBand &b, const QString &p) const
{
    if (p == u"visible")
        return ReportValue::fromBoolean(b.visible);
    if (p == u"name")
        return ReportValue::fromText(b.name);
    if (p == u"startnewpage")
        return ReportValue::fromBoolean(b.startNewPage);
    if (auto v = fontValue(b.font, p))
        return v;
    if (auto v = boxValue(b.fill, b.frame, p))
        return v;
    ReportBand &band = const_cast<ReportBand &>(b);
    return geometryValue(Geometry{band.left, band.top, band.width, band.height}, p);
}

bool ScriptObjects::setBand(ReportBand &b, const QString &p, const ReportValue &v)
{
    if (p == u"visible")
        b.visible = truthOf(v);
    else if (p == u"startnewpage")
        b.startNewPage = truthOf(v);
    else if (!setFont(b.font, p, v, text(v)) && !setBox(b.fill, b.frame, p, v) &&
             !setGeometry(Geometry{b.left, b.top, b.width, b.height}, p, v))
        return false;
    return true;
}

void ScriptObjects::loadPicture(ReportObject &o, const ReportValue &pathValue)
{
    const QString written = text(pathValue).trimmed();
    if (written.isEmpty())
        refuse(QStringLiteral("LoadFromFile: no file named"));
    // Named as on Windows (any case, "\" between folders), relative to the project folder;
    // whatever it names must lie inside that folder once links are resolved.
    const QString path = FindPathIgnoringCase(m_projectFolder, written);
    const QString folder = QFileInfo(m_projectFolder).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        refuse(QStringLiteral("the picture %1 is not there").arg(written));
    if (folder.isEmpty() || !canonical.startsWith(folder + QLatin1Char('/')))
        refuse(QStringLiteral("the picture %1 is outside the project folder").arg(written));
    QString why;
    std::optional<QByteArray> bytes = ReadRegularFile(canonical, kMaxScriptPictureBytes, &why);
    if (!bytes)
        refuse(QStringLiteral("the picture %1 cannot be read: %2").arg(written, why));
    o.pictureData = std::move(*bytes);
    o.pictureClass.clear();
    o.fileLink.clear();
    o.dataField.clear();
}

} // namespace report
