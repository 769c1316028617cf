#include "DesignerTexts.h"

#include "project/Lang.h"

namespace report {

DesignerTexts DesignerTexts::english()
{
    DesignerTexts t;
    t.caption = QStringLiteral("Report designer");
    t.untitled = QStringLiteral("Untitled");
    t.menuFile = QStringLiteral("&File");
    t.menuEdit = QStringLiteral("&Edit");
    t.menuInsert = QStringLiteral("&Insert");
    t.menuAlign = QStringLiteral("&Align");
    t.menuView = QStringLiteral("&View");
    t.newReport = QStringLiteral("New");
    t.open = QStringLiteral("Open...");
    t.save = QStringLiteral("Save");
    t.saveAs = QStringLiteral("Save as...");
    t.preview = QStringLiteral("Preview");
    t.close = QStringLiteral("Close");
    t.undo = QStringLiteral("Undo");
    t.redo = QStringLiteral("Redo");
    t.cut = QStringLiteral("Cut");
    t.copy = QStringLiteral("Copy");
    t.paste = QStringLiteral("Paste");
    t.remove = QStringLiteral("Delete");
    t.selectAll = QStringLiteral("Select all");
    t.bringToFront = QStringLiteral("Bring to front");
    t.sendToBack = QStringLiteral("Send to back");
    t.newPage = QStringLiteral("New page");
    t.deletePage = QStringLiteral("Delete page");
    t.zoomIn = QStringLiteral("Zoom in");
    t.zoomOut = QStringLiteral("Zoom out");
    t.zoom100 = QStringLiteral("100%");
    t.zoomWhole = QStringLiteral("Whole page");
    t.alignLeft = QStringLiteral("Align left edges");
    t.alignRight = QStringLiteral("Align right edges");
    t.alignTop = QStringLiteral("Align top edges");
    t.alignBottom = QStringLiteral("Align bottom edges");
    t.alignHCenter = QStringLiteral("Align horizontal centres");
    t.alignVCenter = QStringLiteral("Align vertical centres");
    t.sameWidth = QStringLiteral("Same width");
    t.sameHeight = QStringLiteral("Same height");
    t.sameSize = QStringLiteral("Same size");
    t.templateFilter = QStringLiteral("Report templates (*.fr3)");
    t.openCaption = QStringLiteral("Open report");
    t.saveCaption = QStringLiteral("Save report");
    t.askSave = QStringLiteral("Save changes to %1?");
    t.notATemplate = QStringLiteral("%1 is not a report template: %2");
    t.refusedChange =
        QStringLiteral("The change cannot be kept in a report template and was not made: %1");
    t.select = QStringLiteral("Select");
    t.memo = QStringLiteral("Text");
    t.pageNumber = QStringLiteral("Page number");
    t.totalPages = QStringLiteral("Total pages");
    t.date = QStringLiteral("Date");
    t.time = QStringLiteral("Time");
    t.lineNumber = QStringLiteral("Line number");
    t.line = QStringLiteral("Line");
    t.shape = QStringLiteral("Shape");
    t.picture = QStringLiteral("Picture");
    t.barcode = QStringLiteral("Barcode");
    t.qrCode = QStringLiteral("QR code");
    t.chart = QStringLiteral("Chart");
    t.bands = QStringLiteral("Bands");
    t.reportTitle = QStringLiteral("Report title");
    t.reportSummary = QStringLiteral("Report summary");
    t.pageHeader = QStringLiteral("Page header");
    t.pageFooter = QStringLiteral("Page footer");
    t.columnHeader = QStringLiteral("Column header");
    t.columnFooter = QStringLiteral("Column footer");
    t.header = QStringLiteral("Header");
    t.footer = QStringLiteral("Footer");
    t.masterData = QStringLiteral("Master data");
    t.detailData = QStringLiteral("Detail data");
    t.subdetailData = QStringLiteral("Subdetail data");
    t.groupHeader = QStringLiteral("Group header");
    t.groupFooter = QStringLiteral("Group footer");
    t.child = QStringLiteral("Child");
    t.overlay = QStringLiteral("Overlay");
    t.otherBand = QStringLiteral("Band");
    t.data = QStringLiteral("Data");
    t.variables = QStringLiteral("Variables");
    t.fields = QStringLiteral("Fields");
    t.functions = QStringLiteral("Functions");
    t.systemValues = QStringLiteral("System values");
    t.memoEditor = QStringLiteral("Text editor");
    t.ok = QStringLiteral("OK");
    t.cancel = QStringLiteral("Cancel");
    t.insert = QStringLiteral("Insert");
    t.properties = QStringLiteral("Properties");
    t.propName = QStringLiteral("Name");
    t.propLeft = QStringLiteral("Left, mm");
    t.propTop = QStringLiteral("Top, mm");
    t.propWidth = QStringLiteral("Width, mm");
    t.propHeight = QStringLiteral("Height, mm");
    t.propText = QStringLiteral("Text");
    t.propFontName = QStringLiteral("Font");
    t.propFontSize = QStringLiteral("Font size");
    t.propBold = QStringLiteral("Bold");
    t.propItalic = QStringLiteral("Italic");
    t.propUnderline = QStringLiteral("Underline");
    t.propFontColor = QStringLiteral("Font colour");
    t.propHAlign = QStringLiteral("Horizontal alignment");
    t.propVAlign = QStringLiteral("Vertical alignment");
    t.propFrameLeft = QStringLiteral("Frame left");
    t.propFrameRight = QStringLiteral("Frame right");
    t.propFrameTop = QStringLiteral("Frame top");
    t.propFrameBottom = QStringLiteral("Frame bottom");
    t.propFrameWidth = QStringLiteral("Frame width");
    t.propFrameStyle = QStringLiteral("Frame style");
    t.propFrameColor = QStringLiteral("Frame colour");
    t.propFill = QStringLiteral("Fill");
    t.propFormatKind = QStringLiteral("Display format");
    t.propFormat = QStringLiteral("Format string");
    t.propDecimalSeparator = QStringLiteral("Decimal separator");
    t.propStretch = QStringLiteral("Stretch");
    t.propWordWrap = QStringLiteral("Word wrap");
    t.propAutoWidth = QStringLiteral("Auto width");
    t.propCanGrow = QStringLiteral("Can grow");
    t.propCanShrink = QStringLiteral("Can shrink");
    t.propVisible = QStringLiteral("Visible");
    t.propDiagonal = QStringLiteral("Diagonal");
    t.propShape = QStringLiteral("Shape");
    t.propCenter = QStringLiteral("Centre");
    t.propStretched = QStringLiteral("Stretched");
    t.propKeepAspect = QStringLiteral("Keep aspect ratio");
    t.propFileLink = QStringLiteral("File link");
    t.propDataField = QStringLiteral("Data field");
    t.propBarType = QStringLiteral("Barcode type");
    t.propExpression = QStringLiteral("Expression");
    t.propShowText = QStringLiteral("Show text");
    t.propRotation = QStringLiteral("Rotation");
    t.propDataSet = QStringLiteral("Data set");
    t.propRowCount = QStringLiteral("Row count");
    t.propCondition = QStringLiteral("Condition");
    t.propFilter = QStringLiteral("Filter");
    t.propVertical = QStringLiteral("Across the page");
    t.propStartNewPage = QStringLiteral("Start new page");
    t.propKeepTogether = QStringLiteral("Keep together");
    t.propBandStretched = QStringLiteral("Stretched");
    t.propPrintOnFirstPage = QStringLiteral("Print on first page");
    t.propPrintOnLastPage = QStringLiteral("Print on last page");
    t.propReprintOnNewPage = QStringLiteral("Reprint on new page");
    t.propKeepChild = QStringLiteral("Keep child");
    t.propChild = QStringLiteral("Child band");
    t.propColumns = QStringLiteral("Columns");
    t.propColumnWidth = QStringLiteral("Column width, mm");
    t.propColumnGap = QStringLiteral("Column gap, mm");
    t.propPaperSize = QStringLiteral("Paper size");
    t.propPaperWidth = QStringLiteral("Paper width, mm");
    t.propPaperHeight = QStringLiteral("Paper height, mm");
    t.propOrientation = QStringLiteral("Orientation");
    t.propLeftMargin = QStringLiteral("Left margin, mm");
    t.propTopMargin = QStringLiteral("Top margin, mm");
    t.propRightMargin = QStringLiteral("Right margin, mm");
    t.propBottomMargin = QStringLiteral("Bottom margin, mm");
    t.portrait = QStringLiteral("Portrait");
    t.landscape = QStringLiteral("Landscape");
    t.custom = QStringLiteral("Custom");
    t.none = QStringLiteral("None");
    t.editText = QStringLiteral("Edit text...");
    t.table = QStringLiteral("Table");
    t.propAllowSplit = QStringLiteral("Split over pages");
    t.propPrintIfEmpty = QStringLiteral("Print without data");
    t.propEndlessHeight = QStringLiteral("Endless height");
    t.propEndlessWidth = QStringLiteral("Endless width");
    t.propSuppressRepeated = QStringLiteral("Hide repeated values");
    t.propUnderlines = QStringLiteral("Ruled lines");
    t.haLeft = QStringLiteral("Left");
    t.haCenter = QStringLiteral("Centre");
    t.haRight = QStringLiteral("Right");
    t.haBlock = QStringLiteral("Justified");
    t.vaTop = QStringLiteral("Top");
    t.vaCenter = QStringLiteral("Middle");
    t.vaBottom = QStringLiteral("Bottom");
    t.fsSolid = QStringLiteral("Solid");
    t.fsDash = QStringLiteral("Dashes");
    t.fsDot = QStringLiteral("Dots");
    t.fsDashDot = QStringLiteral("Dash and dot");
    t.fsDashDotDot = QStringLiteral("Dash and two dots");
    t.fsDouble = QStringLiteral("Double");
    t.fkText = QStringLiteral("Text");
    t.fkNumeric = QStringLiteral("Number");
    t.fkDateTime = QStringLiteral("Date and time");
    t.fkBoolean = QStringLiteral("Yes or no");
    t.smDontStretch = QStringLiteral("Fixed height");
    t.smActualHeight = QStringLiteral("Height of its text");
    t.smMaxHeight = QStringLiteral("Height of the tallest in the band");
    t.skRectangle = QStringLiteral("Rectangle");
    t.skRoundRectangle = QStringLiteral("Rounded rectangle");
    t.skEllipse = QStringLiteral("Ellipse");
    t.skTriangle = QStringLiteral("Triangle");
    t.skDiamond = QStringLiteral("Diamond");
    t.skDiagonal1 = QStringLiteral("Diagonal \\");
    t.skDiagonal2 = QStringLiteral("Diagonal /");
    t.clBlack = QStringLiteral("Black");
    t.clMaroon = QStringLiteral("Maroon");
    t.clGreen = QStringLiteral("Green");
    t.clOlive = QStringLiteral("Olive");
    t.clNavy = QStringLiteral("Navy");
    t.clPurple = QStringLiteral("Purple");
    t.clTeal = QStringLiteral("Teal");
    t.clGray = QStringLiteral("Grey");
    t.clSilver = QStringLiteral("Silver");
    t.clRed = QStringLiteral("Red");
    t.clLime = QStringLiteral("Lime");
    t.clYellow = QStringLiteral("Yellow");
    t.clBlue = QStringLiteral("Blue");
    t.clFuchsia = QStringLiteral("Fuchsia");
    t.clAqua = QStringLiteral("Aqua");
    t.clWhite = QStringLiteral("White");
    t.noData = QStringLiteral("No data is bound: a report button's query binds its rows");
    t.designTab = QStringLiteral("Design");
    t.codeTab = QStringLiteral("Code");
    t.scriptError = QStringLiteral("The script has an error on line %1: %2");
    return t;
}

DesignerTexts DesignerTexts::russian()
{
    DesignerTexts t;
    t.caption = QStringLiteral("Дизайнер отчетов");
    t.untitled = QStringLiteral("Без имени");
    t.menuFile = QStringLiteral("&Файл");
    t.menuEdit = QStringLiteral("&Правка");
    t.menuInsert = QStringLiteral("&Вставка");
    t.menuAlign = QStringLiteral("&Выравнивание");
    t.menuView = QStringLiteral("&Вид");
    t.newReport = QStringLiteral("Новый");
    t.open = QStringLiteral("Открыть...");
    t.save = QStringLiteral("Сохранить");
    t.saveAs = QStringLiteral("Сохранить как...");
    t.preview = QStringLiteral("Предварительный просмотр");
    t.close = QStringLiteral("Закрыть");
    t.undo = QStringLiteral("Отменить");
    t.redo = QStringLiteral("Повторить");
    t.cut = QStringLiteral("Вырезать");
    t.copy = QStringLiteral("Копировать");
    t.paste = QStringLiteral("Вставить");
    t.remove = QStringLiteral("Удалить");
    t.selectAll = QStringLiteral("Выделить все");
    t.bringToFront = QStringLiteral("На передний план");
    t.sendToBack = QStringLiteral("На задний план");
    t.newPage = QStringLiteral("Новая страница");
    t.deletePage = QStringLiteral("Удалить страницу");
    t.zoomIn = QStringLiteral("Увеличить");
    t.zoomOut = QStringLiteral("Уменьшить");
    t.zoom100 = QStringLiteral("100%");
    t.zoomWhole = QStringLiteral("Страница целиком");
    t.alignLeft = QStringLiteral("Выровнять по левому краю");
    t.alignRight = QStringLiteral("Выровнять по правому краю");
    t.alignTop = QStringLiteral("Выровнять по верхнему краю");
    t.alignBottom = QStringLiteral("Выровнять по нижнему краю");
    t.alignHCenter = QStringLiteral("Выровнять центры по горизонтали");
    t.alignVCenter = QStringLiteral("Выровнять центры по вертикали");
    t.sameWidth = QStringLiteral("Одинаковая ширина");
    t.sameHeight = QStringLiteral("Одинаковая высота");
    t.sameSize = QStringLiteral("Одинаковый размер");
    t.templateFilter = QStringLiteral("Шаблоны отчетов (*.fr3)");
    t.openCaption = QStringLiteral("Открыть отчет");
    t.saveCaption = QStringLiteral("Сохранить отчет");
    t.askSave = QStringLiteral("Сохранить изменения в %1?");
    t.notATemplate = QStringLiteral("%1 не является шаблоном отчета: %2");
    t.refusedChange =
        QStringLiteral("Изменение нельзя сохранить в шаблоне отчета, оно не выполнено: %1");
    t.select = QStringLiteral("Выбор");
    t.memo = QStringLiteral("Текст");
    t.pageNumber = QStringLiteral("Номер страницы");
    t.totalPages = QStringLiteral("Всего страниц");
    t.date = QStringLiteral("Дата");
    t.time = QStringLiteral("Время");
    t.lineNumber = QStringLiteral("Номер строки");
    t.line = QStringLiteral("Линия");
    t.shape = QStringLiteral("Фигура");
    t.picture = QStringLiteral("Рисунок");
    t.barcode = QStringLiteral("Штрихкод");
    t.qrCode = QStringLiteral("QR-код");
    t.chart = QStringLiteral("Диаграмма");
    t.bands = QStringLiteral("Бэнды");
    t.reportTitle = QStringLiteral("Заголовок отчета");
    t.reportSummary = QStringLiteral("Подвал отчета");
    t.pageHeader = QStringLiteral("Заголовок страницы");
    t.pageFooter = QStringLiteral("Подвал страницы");
    t.columnHeader = QStringLiteral("Заголовок колонки");
    t.columnFooter = QStringLiteral("Подвал колонки");
    t.header = QStringLiteral("Заголовок данных");
    t.footer = QStringLiteral("Подвал данных");
    t.masterData = QStringLiteral("Данные 1 уровня");
    t.detailData = QStringLiteral("Данные 2 уровня");
    t.subdetailData = QStringLiteral("Данные 3 уровня");
    t.groupHeader = QStringLiteral("Заголовок группы");
    t.groupFooter = QStringLiteral("Подвал группы");
    t.child = QStringLiteral("Дочерний бэнд");
    t.overlay = QStringLiteral("Фоновый бэнд");
    t.otherBand = QStringLiteral("Бэнд");
    t.data = QStringLiteral("Данные");
    t.variables = QStringLiteral("Переменные");
    t.fields = QStringLiteral("Поля");
    t.functions = QStringLiteral("Функции");
    t.systemValues = QStringLiteral("Системные значения");
    t.memoEditor = QStringLiteral("Редактор текста");
    t.ok = QStringLiteral("OK");
    t.cancel = QStringLiteral("Отмена");
    t.insert = QStringLiteral("Вставить");
    t.properties = QStringLiteral("Свойства");
    t.propName = QStringLiteral("Имя");
    t.propLeft = QStringLiteral("Слева, мм");
    t.propTop = QStringLiteral("Сверху, мм");
    t.propWidth = QStringLiteral("Ширина, мм");
    t.propHeight = QStringLiteral("Высота, мм");
    t.propText = QStringLiteral("Текст");
    t.propFontName = QStringLiteral("Шрифт");
    t.propFontSize = QStringLiteral("Размер шрифта");
    t.propBold = QStringLiteral("Жирный");
    t.propItalic = QStringLiteral("Курсив");
    t.propUnderline = QStringLiteral("Подчеркнутый");
    t.propFontColor = QStringLiteral("Цвет шрифта");
    t.propHAlign = QStringLiteral("Выравнивание по горизонтали");
    t.propVAlign = QStringLiteral("Выравнивание по вертикали");
    t.propFrameLeft = QStringLiteral("Рамка слева");
    t.propFrameRight = QStringLiteral("Рамка справа");
    t.propFrameTop = QStringLiteral("Рамка сверху");
    t.propFrameBottom = QStringLiteral("Рамка снизу");
    t.propFrameWidth = QStringLiteral("Толщина рамки");
    t.propFrameStyle = QStringLiteral("Стиль рамки");
    t.propFrameColor = QStringLiteral("Цвет рамки");
    t.propFill = QStringLiteral("Заливка");
    t.propFormatKind = QStringLiteral("Формат отображения");
    t.propFormat = QStringLiteral("Строка формата");
    t.propDecimalSeparator = QStringLiteral("Десятичный разделитель");
    t.propStretch = QStringLiteral("Растягивание");
    t.propWordWrap = QStringLiteral("Перенос слов");
    t.propAutoWidth = QStringLiteral("Автоширина");
    t.propCanGrow = QStringLiteral("Может расти");
    t.propCanShrink = QStringLiteral("Может сжиматься");
    t.propVisible = QStringLiteral("Видимый");
    t.propDiagonal = QStringLiteral("Диагональ");
    t.propShape = QStringLiteral("Фигура");
    t.propCenter = QStringLiteral("По центру");
    t.propStretched = QStringLiteral("Растянуть");
    t.propKeepAspect = QStringLiteral("Сохранять пропорции");
    t.propFileLink = QStringLiteral("Ссылка на файл");
    t.propDataField = QStringLiteral("Поле данных");
    t.propBarType = QStringLiteral("Тип штрихкода");
    t.propExpression = QStringLiteral("Выражение");
    t.propShowText = QStringLiteral("Показывать текст");
    t.propRotation = QStringLiteral("Поворот");
    t.propDataSet = QStringLiteral("Набор данных");
    t.propRowCount = QStringLiteral("Число записей");
    t.propCondition = QStringLiteral("Условие");
    t.propFilter = QStringLiteral("Фильтр");
    t.propVertical = QStringLiteral("Поперёк страницы");
    t.propStartNewPage = QStringLiteral("С новой страницы");
    t.propKeepTogether = QStringLiteral("Не разрывать");
    t.propBandStretched = QStringLiteral("Растягиваемый");
    t.propPrintOnFirstPage = QStringLiteral("Печатать на первой странице");
    t.propPrintOnLastPage = QStringLiteral("Печатать на последней странице");
    t.propReprintOnNewPage = QStringLiteral("Повторять на новой странице");
    t.propKeepChild = QStringLiteral("Вместе с дочерним");
    t.propChild = QStringLiteral("Дочерний бэнд");
    t.propColumns = QStringLiteral("Колонки");
    t.propColumnWidth = QStringLiteral("Ширина колонки, мм");
    t.propColumnGap = QStringLiteral("Промежуток колонок, мм");
    t.propPaperSize = QStringLiteral("Размер бумаги");
    t.propPaperWidth = QStringLiteral("Ширина бумаги, мм");
    t.propPaperHeight = QStringLiteral("Высота бумаги, мм");
    t.propOrientation = QStringLiteral("Ориентация");
    t.propLeftMargin = QStringLiteral("Левое поле, мм");
    t.propTopMargin = QStringLiteral("Верхнее поле, мм");
    t.propRightMargin = QStringLiteral("Правое поле, мм");
    t.propBottomMargin = QStringLiteral("Нижнее поле, мм");
    t.portrait = QStringLiteral("Книжная");
    t.landscape = QStringLiteral("Альбомная");
    t.custom = QStringLiteral("Другой");
    t.none = QStringLiteral("Нет");
    t.editText = QStringLiteral("Изменить текст...");
    t.table = QStringLiteral("Таблица");
    t.propAllowSplit = QStringLiteral("Разрывать между страницами");
    t.propPrintIfEmpty = QStringLiteral("Печатать без данных");
    t.propEndlessHeight = QStringLiteral("Бесконечная высота");
    t.propEndlessWidth = QStringLiteral("Бесконечная ширина");
    t.propSuppressRepeated = QStringLiteral("Скрывать повторы");
    t.propUnderlines = QStringLiteral("Линовка");
    t.haLeft = QStringLiteral("По левому краю");
    t.haCenter = QStringLiteral("По центру");
    t.haRight = QStringLiteral("По правому краю");
    t.haBlock = QStringLiteral("По ширине");
    t.vaTop = QStringLiteral("По верхнему краю");
    t.vaCenter = QStringLiteral("По середине");
    t.vaBottom = QStringLiteral("По нижнему краю");
    t.fsSolid = QStringLiteral("Сплошная");
    t.fsDash = QStringLiteral("Штрихи");
    t.fsDot = QStringLiteral("Точки");
    t.fsDashDot = QStringLiteral("Штрих и точка");
    t.fsDashDotDot = QStringLiteral("Штрих и две точки");
    t.fsDouble = QStringLiteral("Двойная");
    t.fkText = QStringLiteral("Текст");
    t.fkNumeric = QStringLiteral("Число");
    t.fkDateTime = QStringLiteral("Дата и время");
    t.fkBoolean = QStringLiteral("Да или нет");
    t.smDontStretch = QStringLiteral("Постоянная высота");
    t.smActualHeight = QStringLiteral("По высоте текста");
    t.smMaxHeight = QStringLiteral("По самому высокому в бэнде");
    t.skRectangle = QStringLiteral("Прямоугольник");
    t.skRoundRectangle = QStringLiteral("Скругленный прямоугольник");
    t.skEllipse = QStringLiteral("Эллипс");
    t.skTriangle = QStringLiteral("Треугольник");
    t.skDiamond = QStringLiteral("Ромб");
    t.skDiagonal1 = QStringLiteral("Диагональ \\");
    t.skDiagonal2 = QStringLiteral("Диагональ /");
    t.clBlack = QStringLiteral("Черный");
    t.clMaroon = QStringLiteral("Темно-бордовый");
    t.clGreen = QStringLiteral("Зеленый");
    t.clOlive = QStringLiteral("Оливковый");
    t.clNavy = QStringLiteral("Темно-синий");
    t.clPurple = QStringLiteral("Фиолетовый");
    t.clTeal = QStringLiteral("Сине-зеленый");
    t.clGray = QStringLiteral("Серый");
    t.clSilver = QStringLiteral("Серебристый");
    t.clRed = QStringLiteral("Красный");
    t.clLime = QStringLiteral("Ярко-зеленый");
    t.clYellow = QStringLiteral("Желтый");
    t.clBlue = QStringLiteral("Синий");
    t.clFuchsia = QStringLiteral("Пурпурный");
    t.clAqua = QStringLiteral("Голубой");
    t.clWhite = QStringLiteral("Белый");
    t.noData = QStringLiteral("Данные не подключены: строки отчета дает запрос кнопки отчета");
    t.designTab = QStringLiteral("Макет");
    t.codeTab = QStringLiteral("Код");
    t.scriptError = QStringLiteral("Ошибка в сценарии, строка %1: %2");
    return t;
}

QString DesignerTexts::band(BandKind kind) const
{
    switch (kind) {
    case BandKind::ReportTitle:
        return reportTitle;
    case BandKind::ReportSummary:
        return reportSummary;
    case BandKind::PageHeader:
        return pageHeader;
    case BandKind::PageFooter:
        return pageFooter;
    case BandKind::ColumnHeader:
        return columnHeader;
    case BandKind::ColumnFooter:
        return columnFooter;
    case BandKind::Header:
        return header;
    case BandKind::Footer:
        return footer;
    case BandKind::MasterData:
        return masterData;
    case BandKind::DetailData:
        return detailData;
    case BandKind::SubdetailData:
    case BandKind::DataBand4:
    case BandKind::DataBand5:
    case BandKind::DataBand6:
        return subdetailData;
    case BandKind::GroupHeader:
        return groupHeader;
    case BandKind::GroupFooter:
        return groupFooter;
    case BandKind::Child:
        return child;
    case BandKind::Overlay:
        return overlay;
    case BandKind::Other:
        break;
    }
    return otherBand;
}

DesignerTexts DesignerTexts::forLanguage(int windowsLanguageId)
{
    return LanguageSelectsRussian(windowsLanguageId) ? russian() : english();
}

TextKeys<DesignerTexts> DesignerTexts::keys()
{
    static const TextKey<DesignerTexts> list[] = {
        {"caption", &DesignerTexts::caption},
        {"untitled", &DesignerTexts::untitled},
        {"menuFile", &DesignerTexts::menuFile},
        {"menuEdit", &DesignerTexts::menuEdit},
        {"menuInsert", &DesignerTexts::menuInsert},
        {"menuAlign", &DesignerTexts::menuAlign},
        {"menuView", &DesignerTexts::menuView},
        {"newReport", &DesignerTexts::newReport},
        {"open", &DesignerTexts::open},
        {"save", &DesignerTexts::save},
        {"saveAs", &DesignerTexts::saveAs},
        {"preview", &DesignerTexts::preview},
        {"close", &DesignerTexts::close},
        {"undo", &DesignerTexts::undo},
        {"redo", &DesignerTexts::redo},
        {"cut", &DesignerTexts::cut},
        {"copy", &DesignerTexts::copy},
        {"paste", &DesignerTexts::paste},
        {"remove", &DesignerTexts::remove},
        {"selectAll", &DesignerTexts::selectAll},
        {"bringToFront", &DesignerTexts::bringToFront},
        {"sendToBack", &DesignerTexts::sendToBack},
        {"newPage", &DesignerTexts::newPage},
        {"deletePage", &DesignerTexts::deletePage},
        {"zoomIn", &DesignerTexts::zoomIn},
        {"zoomOut", &DesignerTexts::zoomOut},
        {"zoom100", &DesignerTexts::zoom100},
        {"zoomWhole", &DesignerTexts::zoomWhole},
        {"alignLeft", &DesignerTexts::alignLeft},
        {"alignRight", &DesignerTexts::alignRight},
        {"alignTop", &DesignerTexts::alignTop},
        {"alignBottom", &DesignerTexts::alignBottom},
        {"alignHCenter", &DesignerTexts::alignHCenter},
        {"alignVCenter", &DesignerTexts::alignVCenter},
        {"sameWidth", &DesignerTexts::sameWidth},
        {"sameHeight", &DesignerTexts::sameHeight},
        {"sameSize", &DesignerTexts::sameSize},
        {"templateFilter", &DesignerTexts::templateFilter},
        {"openCaption", &DesignerTexts::openCaption},
        {"saveCaption", &DesignerTexts::saveCaption},
        {"askSave", &DesignerTexts::askSave},
        {"notATemplate", &DesignerTexts::notATemplate},
        {"refusedChange", &DesignerTexts::refusedChange},
        {"select", &DesignerTexts::select},
        {"memo", &DesignerTexts::memo},
        {"pageNumber", &DesignerTexts::pageNumber},
        {"totalPages", &DesignerTexts::totalPages},
        {"date", &DesignerTexts::date},
        {"time", &DesignerTexts::time},
        {"lineNumber", &DesignerTexts::lineNumber},
        {"line", &DesignerTexts::line},
        {"shape", &DesignerTexts::shape},
        {"picture", &DesignerTexts::picture},
        {"barcode", &DesignerTexts::barcode},
        {"qrCode", &DesignerTexts::qrCode},
        {"chart", &DesignerTexts::chart},
        {"bands", &DesignerTexts::bands},
        {"reportTitle", &DesignerTexts::reportTitle},
        {"reportSummary", &DesignerTexts::reportSummary},
        {"pageHeader", &DesignerTexts::pageHeader},
        {"pageFooter", &DesignerTexts::pageFooter},
        {"columnHeader", &DesignerTexts::columnHeader},
        {"columnFooter", &DesignerTexts::columnFooter},
        {"header", &DesignerTexts::header},
        {"footer", &DesignerTexts::footer},
        {"masterData", &DesignerTexts::masterData},
        {"detailData", &DesignerTexts::detailData},
        {"subdetailData", &DesignerTexts::subdetailData},
        {"groupHeader", &DesignerTexts::groupHeader},
        {"groupFooter", &DesignerTexts::groupFooter},
        {"child", &DesignerTexts::child},
        {"overlay", &DesignerTexts::overlay},
        {"otherBand", &DesignerTexts::otherBand},
        {"data", &DesignerTexts::data},
        {"variables", &DesignerTexts::variables},
        {"fields", &DesignerTexts::fields},
        {"functions", &DesignerTexts::functions},
        {"systemValues", &DesignerTexts::systemValues},
        {"memoEditor", &DesignerTexts::memoEditor},
        {"ok", &DesignerTexts::ok},
        {"cancel", &DesignerTexts::cancel},
        {"insert", &DesignerTexts::insert},
        {"properties", &DesignerTexts::properties},
        {"propName", &DesignerTexts::propName},
        {"propLeft", &DesignerTexts::propLeft},
        {"propTop", &DesignerTexts::propTop},
        {"propWidth", &DesignerTexts::propWidth},
        {"propHeight", &DesignerTexts::propHeight},
        {"propText", &DesignerTexts::propText},
        {"propFontName", &DesignerTexts::propFontName},
        {"propFontSize", &DesignerTexts::propFontSize},
        {"propBold", &DesignerTexts::propBold},
        {"propItalic", &DesignerTexts::propItalic},
        {"propUnderline", &DesignerTexts::propUnderline},
        {"propFontColor", &DesignerTexts::propFontColor},
        {"propHAlign", &DesignerTexts::propHAlign},
        {"propVAlign", &DesignerTexts::propVAlign},
        {"propFrameLeft", &DesignerTexts::propFrameLeft},
        {"propFrameRight", &DesignerTexts::propFrameRight},
        {"propFrameTop", &DesignerTexts::propFrameTop},
        {"propFrameBottom", &DesignerTexts::propFrameBottom},
        {"propFrameWidth", &DesignerTexts::propFrameWidth},
        {"propFrameStyle", &DesignerTexts::propFrameStyle},
        {"propFrameColor", &DesignerTexts::propFrameColor},
        {"propFill", &DesignerTexts::propFill},
        {"propFormatKind", &DesignerTexts::propFormatKind},
        {"propFormat", &DesignerTexts::propFormat},
        {"propDecimalSeparator", &DesignerTexts::propDecimalSeparator},
        {"propStretch", &DesignerTexts::propStretch},
        {"propWordWrap", &DesignerTexts::propWordWrap},
        {"propAutoWidth", &DesignerTexts::propAutoWidth},
        {"propCanGrow", &DesignerTexts::propCanGrow},
        {"propCanShrink", &DesignerTexts::propCanShrink},
        {"propVisible", &DesignerTexts::propVisible},
        {"propDiagonal", &DesignerTexts::propDiagonal},
        {"propShape", &DesignerTexts::propShape},
        {"propCenter", &DesignerTexts::propCenter},
        {"propStretched", &DesignerTexts::propStretched},
        {"propKeepAspect", &DesignerTexts::propKeepAspect},
        {"propFileLink", &DesignerTexts::propFileLink},
        {"propDataField", &DesignerTexts::propDataField},
        {"propBarType", &DesignerTexts::propBarType},
        {"propExpression", &DesignerTexts::propExpression},
        {"propShowText", &DesignerTexts::propShowText},
        {"propRotation", &DesignerTexts::propRotation},
        {"propDataSet", &DesignerTexts::propDataSet},
        {"propRowCount", &DesignerTexts::propRowCount},
        {"propCondition", &DesignerTexts::propCondition},
        {"propFilter", &DesignerTexts::propFilter},
        {"propVertical", &DesignerTexts::propVertical},
        {"propStartNewPage", &DesignerTexts::propStartNewPage},
        {"propKeepTogether", &DesignerTexts::propKeepTogether},
        {"propBandStretched", &DesignerTexts::propBandStretched},
        {"propPrintOnFirstPage", &DesignerTexts::propPrintOnFirstPage},
        {"propPrintOnLastPage", &DesignerTexts::propPrintOnLastPage},
        {"propReprintOnNewPage", &DesignerTexts::propReprintOnNewPage},
        {"propKeepChild", &DesignerTexts::propKeepChild},
        {"propChild", &DesignerTexts::propChild},
        {"propColumns", &DesignerTexts::propColumns},
        {"propColumnWidth", &DesignerTexts::propColumnWidth},
        {"propColumnGap", &DesignerTexts::propColumnGap},
        {"propPaperSize", &DesignerTexts::propPaperSize},
        {"propPaperWidth", &DesignerTexts::propPaperWidth},
        {"propPaperHeight", &DesignerTexts::propPaperHeight},
        {"propOrientation", &DesignerTexts::propOrientation},
        {"propLeftMargin", &DesignerTexts::propLeftMargin},
        {"propTopMargin", &DesignerTexts::propTopMargin},
        {"propRightMargin", &DesignerTexts::propRightMargin},
        {"propBottomMargin", &DesignerTexts::propBottomMargin},
        {"portrait", &DesignerTexts::portrait},
        {"landscape", &DesignerTexts::landscape},
        {"custom", &DesignerTexts::custom},
        {"none", &DesignerTexts::none},
        {"editText", &DesignerTexts::editText},
        {"table", &DesignerTexts::table},
        {"propAllowSplit", &DesignerTexts::propAllowSplit},
        {"propPrintIfEmpty", &DesignerTexts::propPrintIfEmpty},
        {"propEndlessHeight", &DesignerTexts::propEndlessHeight},
        {"propEndlessWidth", &DesignerTexts::propEndlessWidth},
        {"propSuppressRepeated", &DesignerTexts::propSuppressRepeated},
        {"propUnderlines", &DesignerTexts::propUnderlines},
        {"haLeft", &DesignerTexts::haLeft},
        {"haCenter", &DesignerTexts::haCenter},
        {"haRight", &DesignerTexts::haRight},
        {"haBlock", &DesignerTexts::haBlock},
        {"vaTop", &DesignerTexts::vaTop},
        {"vaCenter", &DesignerTexts::vaCenter},
        {"vaBottom", &DesignerTexts::vaBottom},
        {"fsSolid", &DesignerTexts::fsSolid},
        {"fsDash", &DesignerTexts::fsDash},
        {"fsDot", &DesignerTexts::fsDot},
        {"fsDashDot", &DesignerTexts::fsDashDot},
        {"fsDashDotDot", &DesignerTexts::fsDashDotDot},
        {"fsDouble", &DesignerTexts::fsDouble},
        {"fkText", &DesignerTexts::fkText},
        {"fkNumeric", &DesignerTexts::fkNumeric},
        {"fkDateTime", &DesignerTexts::fkDateTime},
        {"fkBoolean", &DesignerTexts::fkBoolean},
        {"smDontStretch", &DesignerTexts::smDontStretch},
        {"smActualHeight", &DesignerTexts::smActualHeight},
        {"smMaxHeight", &DesignerTexts::smMaxHeight},
        {"skRectangle", &DesignerTexts::skRectangle},
        {"skRoundRectangle", &DesignerTexts::skRoundRectangle},
        {"skEllipse", &DesignerTexts::skEllipse},
        {"skTriangle", &DesignerTexts::skTriangle},
        {"skDiamond", &DesignerTexts::skDiamond},
        {"skDiagonal1", &DesignerTexts::skDiagonal1},
        {"skDiagonal2", &DesignerTexts::skDiagonal2},
        {"clBlack", &DesignerTexts::clBlack},
        {"clMaroon", &DesignerTexts::clMaroon},
        {"clGreen", &DesignerTexts::clGreen},
        {"clOlive", &DesignerTexts::clOlive},
        {"clNavy", &DesignerTexts::clNavy},
        {"clPurple", &DesignerTexts::clPurple},
        {"clTeal", &DesignerTexts::clTeal},
        {"clGray", &DesignerTexts::clGray},
        {"clSilver", &DesignerTexts::clSilver},
        {"clRed", &DesignerTexts::clRed},
        {"clLime", &DesignerTexts::clLime},
        {"clYellow", &DesignerTexts::clYellow},
        {"clBlue", &DesignerTexts::clBlue},
        {"clFuchsia", &DesignerTexts::clFuchsia},
        {"clAqua", &DesignerTexts::clAqua},
        {"clWhite", &DesignerTexts::clWhite},
        {"noData", &DesignerTexts::noData},
        {"designTab", &DesignerTexts::designTab},
        {"codeTab", &DesignerTexts::codeTab},
        {"scriptError", &DesignerTexts::scriptError},
    };
    return list;
}

} // namespace report
