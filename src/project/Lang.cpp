#include "Lang.h"

TLang TLang::english()
{
    TLang t;
    t.Your_computer_does_not_have_Excel = QStringLiteral("Your computer does not have Excel");
    t.Entry_to_edit_is_no_selected = QStringLiteral("Entry to edit is no selected");
    t.Unable_to_determine_the_record_ID = QStringLiteral("Unable to determine the record ID");
    t.Please_select_record_in_grid = QStringLiteral("Please, select record in grid.");
    t.Report_file_not_found = QStringLiteral("Report file not found");
    t.Entry_to_be_deleted_is_not_selected = QStringLiteral("Entry to be deleted is not selected.");
    t.Are_you_sure_you_want_to_delete_the_record =
        QStringLiteral("Are you sure you want to delete the record?");
    t.The_database_file_is_not_found = QStringLiteral("The database file is not found.");
    t.Not_a_number = QStringLiteral("Not a number.");
    t.Are_you_sure_you_want_to_delete_the_image_from_the_database =
        QStringLiteral("Are you sure you want to delete the image from the database?");
    t.There_is_no_file_to_save = QStringLiteral("There is no file to save.");
    t.Do_you_really_want_to_delete_the_file_from_the_database =
        QStringLiteral("Do you really want to delete the file from the database?");
    t.Restart_the_program_to_apply_the_settings =
        QStringLiteral("Restart the program to apply the settings.");
    t.No_data_to_add = QStringLiteral("No data to add.");
    t.The_record_no_longer_exists = QStringLiteral("The record no longer exists.");
    t.The_database_file_cannot_be_written = QStringLiteral(
        "The database file cannot be written: the file, its folder or its disk is read-only.");
    t.The_database_is_locked = QStringLiteral(
        "The database is locked by another program and was not freed within %1\u00a0s. "
        "Try again later.");
    t.Confirm = QStringLiteral("Confirm");
    t.Error = QStringLiteral("Error");
    t.Info = QStringLiteral("Information");
    t.Yes = QStringLiteral("Yes");
    t.No = QStringLiteral("No");
    t.Cannot_find = QStringLiteral("Cannot find \"%1\".");
    t.No_program_opens_the_file =
        QStringLiteral("No program is set up to open \"%1\".");
    t.Records_one = QStringLiteral("%1 record");
    t.Records_few = QStringLiteral("%1 records");
    t.Records_many = QStringLiteral("%1 records");
    t.Reading_records = QStringLiteral("Reading records: %1");
    t.Language = QLocale::English;
    return t;
}

TLang TLang::russian()
{
    TLang t;
    t.Your_computer_does_not_have_Excel = QStringLiteral("На вашем компьютере не установлен Excel.");
    t.Entry_to_edit_is_no_selected = QStringLiteral("Невыбрана запись для редактирования.");
    t.Unable_to_determine_the_record_ID =
        QStringLiteral("Не удалось определить идентификатор записи.");
    t.Please_select_record_in_grid = QStringLiteral("Пожалуйста, выберите запись в таблице.");
    t.Report_file_not_found = QStringLiteral("Файл отчета не найден");
    t.Entry_to_be_deleted_is_not_selected = QStringLiteral("Запись для удаления не выбрана.");
    t.Are_you_sure_you_want_to_delete_the_record =
        QStringLiteral("Вы действительно желаете удалить запись?");
    t.The_database_file_is_not_found = QStringLiteral("Файл базы не найден.");
    t.Not_a_number = QStringLiteral("Не является числом.");
    t.Are_you_sure_you_want_to_delete_the_image_from_the_database =
        QStringLiteral("Вы действительно желаете удалить изображение из базы данных?");
    t.There_is_no_file_to_save = QStringLiteral("Нет файла для сохранения.");
    t.Do_you_really_want_to_delete_the_file_from_the_database =
        QStringLiteral("Вы действительно желаете удалить файл из базы данных?");
    t.Restart_the_program_to_apply_the_settings =
        QStringLiteral("Для применения настроек, необходимо перезапустить приложение.");
    // The Russian set keeps this one in English.
    t.No_data_to_add = QStringLiteral("No data to add.");
    t.The_record_no_longer_exists = QStringLiteral("Запись больше не существует.");
    t.The_database_file_cannot_be_written = QStringLiteral(
        "В файл базы нельзя записать: файл, его папка или диск доступны только для чтения.");
    t.The_database_is_locked = QStringLiteral(
        "База данных заблокирована другой программой и не освободилась за %1\u00a0с. "
        "Повторите попытку позже.");
    t.Confirm = QStringLiteral("Подтверждение");
    t.Error = QStringLiteral("Ошибка");
    t.Info = QStringLiteral("Информация");
    t.Yes = QStringLiteral("Да");
    t.No = QStringLiteral("Нет");
    t.Cannot_find = QStringLiteral("Не удалось найти «%1».");
    t.No_program_opens_the_file =
        QStringLiteral("Не найдена программа для открытия «%1».");
    t.Records_one = QStringLiteral("%1 запись");
    t.Records_few = QStringLiteral("%1 записи");
    t.Records_many = QStringLiteral("%1 записей");
    t.Reading_records = QStringLiteral("Чтение записей: %1");
    t.Language = QLocale::Russian;
    return t;
}

bool LanguageSelectsRussian(int windowsLanguageId)
{
    switch (windowsLanguageId) {
    case 0x0419: // Russian
    case 0x0422: // Ukrainian
    case 0x0423: // Belarusian
    case 0x043F: // Kazakh
    case 0x042B: // Armenian
    case 0x082C: // Azerbaijani (Cyrillic)
    case 0x0440: // Kyrgyz
    case 0x0428: // Tajik
        return true;
    default:
        return false;
    }
}

QString RecordCountText(const TLang &lang, qint64 count)
{
    const qint64 n = count < 0 ? -count : count;
    const QString *form = &lang.Records_many;
    if (lang.Language == QLocale::Russian) {
        // 1, 21, 101 take the first form; 2 to 4, 22 to 24 the second; 11 to 14 the third.
        if (n % 10 == 1 && n % 100 != 11)
            form = &lang.Records_one;
        else if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14))
            form = &lang.Records_few;
    } else if (n == 1) {
        form = &lang.Records_one;
    }
    return form->arg(QLocale(lang.Language).toString(count));
}

QString ReadingRecordsText(const TLang &lang, qint64 count)
{
    return lang.Reading_records.arg(QLocale(lang.Language).toString(count));
}
