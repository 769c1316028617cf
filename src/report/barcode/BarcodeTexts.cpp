#include "BarcodeTexts.h"

namespace report {

BarcodeTexts BarcodeTexts::english()
{
    BarcodeTexts t;
    t.unknownType = QStringLiteral("unknown barcode type");
    t.notANumber = QStringLiteral("\"%1\" is not a number the barcode type takes");
    t.wrongDigitCount = QStringLiteral("\"%1\" has the wrong number of digits");
    t.oddDigitCount = QStringLiteral("\"%1\" needs an even number of digits");
    t.wrongCheckDigit = QStringLiteral("\"%1\" has a wrong check digit");
    t.emptyText = QStringLiteral("empty barcode text");
    t.outOfMemory = QStringLiteral("out of memory");
    t.refused = QStringLiteral("the barcode type refuses \"%1\"");
    return t;
}

BarcodeTexts BarcodeTexts::russian()
{
    BarcodeTexts t;
    t.unknownType = QStringLiteral("неизвестный тип штрихкода");
    t.notANumber = QStringLiteral("«%1» не является числом, которое принимает этот тип штрихкода");
    t.wrongDigitCount = QStringLiteral("в «%1» неверное число цифр");
    t.oddDigitCount = QStringLiteral("в «%1» должно быть четное число цифр");
    t.wrongCheckDigit = QStringLiteral("в «%1» неверная контрольная цифра");
    t.emptyText = QStringLiteral("пустой текст штрихкода");
    t.outOfMemory = QStringLiteral("недостаточно памяти");
    t.refused = QStringLiteral("этот тип штрихкода не принимает «%1»");
    return t;
}

BarcodeTexts BarcodeTexts::forLanguage(int windowsLanguageId)
{
    return textsForLanguage<BarcodeTexts>(windowsLanguageId);
}

TextKeys<BarcodeTexts> BarcodeTexts::keys()
{
    static const TextKey<BarcodeTexts> list[] = {
        {"unknownType", &BarcodeTexts::unknownType},
        {"notANumber", &BarcodeTexts::notANumber},
        {"wrongDigitCount", &BarcodeTexts::wrongDigitCount},
        {"oddDigitCount", &BarcodeTexts::oddDigitCount},
        {"wrongCheckDigit", &BarcodeTexts::wrongCheckDigit},
        {"emptyText", &BarcodeTexts::emptyText},
        {"outOfMemory", &BarcodeTexts::outOfMemory},
        {"refused", &BarcodeTexts::refused},
    };
    return list;
}

} // namespace report
