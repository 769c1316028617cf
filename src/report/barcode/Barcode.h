#pragma once

#include "BarcodeTexts.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace report {

// The symbologies the report engine draws, named as templates name them ("bcCodeEAN13").
enum class BarcodeKind
{
    Unknown,
    Ean13,
    Ean8,
    Code128A,
    Code128B,
    Code128C,
    Code39,
    Interleaved2of5,
    UpcA,
    Qr
};

BarcodeKind barcodeKind(const QString &barType);

// An encoded symbol in its own units (one module wide bars), ready to be scaled into an
// object's box. `error` is set, and nothing else, when the type refuses the text.
struct BarcodeSymbol
{
    struct Label
    {
        QPointF anchor;  // on the text's baseline: its centre, left or right end
        double size = 0; // text height in symbol units
        int halign = 0;  // 0 centred on the anchor, 1 starting at it, 2 ending at it
        QString text;
    };

    QString error;
    QSizeF size;
    std::vector<QRectF> bars;
    std::vector<Label> labels;

    bool ok() const { return error.isEmpty(); }
};

// `error` in the words of `texts`, or libzint's own for what only libzint refuses.
BarcodeSymbol encodeBarcode(BarcodeKind kind, const QString &text, bool showText,
                            const BarcodeTexts &texts = BarcodeTexts::english());

} // namespace report
