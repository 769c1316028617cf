#include "WriterTexts.h"

namespace report {

WriterTexts WriterTexts::english()
{
    WriterTexts t;
    t.cannotWriteFile = QStringLiteral("Cannot write the file %1");
    t.pageTooLarge = QStringLiteral("Page %1 does not fit in memory as a picture of %2 × %3 dots; "
                                    "a smaller zoom makes a smaller picture");
    t.printerCannotPrint = QStringLiteral("The printer %1 cannot print");
    t.platform = PlatformTexts::english();
    t.office = OfficeTexts::english();
    return t;
}

WriterTexts WriterTexts::russian()
{
    WriterTexts t;
    t.cannotWriteFile = QStringLiteral("Не удалось записать файл %1");
    t.pageTooLarge = QStringLiteral("Страница %1 не помещается в памяти как рисунок %2 × %3 "
                                    "точек; при меньшем масштабе рисунок меньше");
    t.printerCannotPrint = QStringLiteral("Принтер %1 не может печатать");
    t.platform = PlatformTexts::russian();
    t.office = OfficeTexts::russian();
    return t;
}

WriterTexts WriterTexts::forLanguage(int windowsLanguageId)
{
    return textsForLanguage<WriterTexts>(windowsLanguageId);
}

TextKeys<WriterTexts> WriterTexts::keys()
{
    static const TextKey<WriterTexts> list[] = {
        {"cannotWriteFile", &WriterTexts::cannotWriteFile},
        {"pageTooLarge", &WriterTexts::pageTooLarge},
        {"printerCannotPrint", &WriterTexts::printerCannotPrint},
    };
    return list;
}

} // namespace report
