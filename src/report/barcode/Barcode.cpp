#include "Barcode.h"

#include <QCoreApplication>

#include <zint.h>

#include <memory>

namespace report {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("Barcode", text);
}

bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

// The digit counts each EAN/UPC kind takes, once a short number has its zeros: without or
// with its check digit. libzint would quietly take a longer number for some other symbol; a
// template's author meant this one.
bool lengthFits(BarcodeKind kind, qsizetype n)
{
    switch (kind) {
    case BarcodeKind::Ean13:
        return n == 12 || n == 13;
    case BarcodeKind::Ean8:
        return n == 7 || n == 8;
    case BarcodeKind::UpcA:
        return n == 11 || n == 12;
    default:
        return true;
    }
}

int symbology(BarcodeKind kind)
{
    switch (kind) {
    case BarcodeKind::Ean13:
    case BarcodeKind::Ean8:
        return BARCODE_EANX;
    case BarcodeKind::UpcA:
        return BARCODE_UPCA;
    case BarcodeKind::Code128A:
    case BarcodeKind::Code128C:
        return BARCODE_CODE128;
    case BarcodeKind::Code128B:
        return BARCODE_CODE128B;
    case BarcodeKind::Code39:
        return BARCODE_CODE39;
    case BarcodeKind::Interleaved2of5:
        return BARCODE_C25INTER;
    case BarcodeKind::Qr:
        return BARCODE_QRCODE;
    case BarcodeKind::Unknown:
        break;
    }
    return 0;
}

// Check digit of an EAN/UPC number given without it; libzint wants the full number checked.
QString withCheckDigit(const QString &digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int d = digits.at(digits.size() - 1 - i).digitValue();
        sum += (i % 2 == 0) ? d * 3 : d;
    }
    return digits + QString::number((10 - sum % 10) % 10);
}

} // namespace

BarcodeKind barcodeKind(const QString &barType)
{
    static const struct
    {
        const char *name;
        BarcodeKind kind;
    } names[] = {
        {"bcCodeEAN13", BarcodeKind::Ean13},
        {"bcCodeEAN8", BarcodeKind::Ean8},
        {"bcCode128A", BarcodeKind::Code128A},
        {"bcCode128B", BarcodeKind::Code128B},
        {"bcCode128C", BarcodeKind::Code128C},
        {"bcCode128", BarcodeKind::Code128B},
        {"bcCode39", BarcodeKind::Code39},
        {"bcCode39Extended", BarcodeKind::Code39},
        {"bcCode_2_5_interleaved", BarcodeKind::Interleaved2of5},
        {"bcCodeUPC_A", BarcodeKind::UpcA},
        {"bcCodeQR", BarcodeKind::Qr},
        {"bcQR", BarcodeKind::Qr},
    };
    for (const auto &n : names)
        if (barType.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.kind;
    return BarcodeKind::Unknown;
}

BarcodeSymbol encodeBarcode(BarcodeKind kind, const QString &text, bool showText)
{
    BarcodeSymbol result;
    if (kind == BarcodeKind::Unknown) {
        result.error = tr("unknown barcode type");
        return result;
    }
    QString data = text;
    const qsizetype bare = kind == BarcodeKind::Ean13  ? 12
                           : kind == BarcodeKind::Ean8 ? 7
                           : kind == BarcodeKind::UpcA ? 11
                                                       : -1;
    // A shorter EAN or UPC number is the same number with zeros in front, as a number
    // column loses them.
    if (bare > 0 && !data.isEmpty() && data.size() < bare && allDigits(data))
        data = QString(bare - data.size(), u'0') + data;
    const bool numeric = kind == BarcodeKind::Ean13 || kind == BarcodeKind::Ean8 ||
                         kind == BarcodeKind::UpcA || kind == BarcodeKind::Code128C ||
                         kind == BarcodeKind::Interleaved2of5;
    if (numeric && !allDigits(data)) {
        result.error = tr("\"%1\" is not a number the barcode type takes").arg(text);
        return result;
    }
    if (!lengthFits(kind, data.size())) {
        result.error = tr("\"%1\" has the wrong number of digits").arg(text);
        return result;
    }
    if (kind == BarcodeKind::Code128C && data.size() % 2 != 0) {
        result.error = tr("\"%1\" needs an even number of digits").arg(text);
        return result;
    }
    // libzint takes EAN and UPC numbers without their check digit (a full EAN-8 would be
    // read as a short EAN-13), so a given check digit is checked here and dropped.
    if (bare > 0 && data.size() == bare + 1) {
        if (withCheckDigit(data.left(bare)) != data) {
            result.error = tr("\"%1\" has a wrong check digit").arg(text);
            return result;
        }
        data.chop(1);
    }
    if (data.isEmpty()) {
        result.error = tr("empty barcode text");
        return result;
    }

    const std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(),
                                                                       ZBarcode_Delete);
    if (!symbol) {
        result.error = tr("out of memory");
        return result;
    }
    symbol->symbology = symbology(kind);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = showText ? 1 : 0;
    const QByteArray utf8 = data.toUtf8();
    int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(utf8.data()),
                             int(utf8.size()));
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (rc >= ZINT_ERROR || !symbol->vector) {
        result.error = QString::fromUtf8(symbol->errtxt);
        if (result.error.isEmpty())
            result.error = tr("the barcode type refuses \"%1\"").arg(text);
        return result;
    }
    const zint_vector *v = symbol->vector;
    result.size = QSizeF(v->width, v->height);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        if (r->colour <= 0 || r->colour == 7)
            result.bars.emplace_back(r->x, r->y, r->width, r->height);
    for (const zint_vector_string *s = v->strings; s; s = s->next)
        result.labels.push_back(
            {QPointF(s->x, s->y), s->fsize, s->halign,
             QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length)});
    return result;
}

} // namespace report
