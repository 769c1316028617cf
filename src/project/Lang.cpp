#include "Lang.h"

TLang TLang::english()
{
    TLang t;
    t.Your_computer_does_not_have_Excel = QStringLiteral("Your computer does not have Excel");
    t.Entry_to_edit_is_no_selected = QStringLiteral("Entry to edit is not selected");
    t.Unable_to_determine_the_record_ID = QStringLiteral("Unable to determine the record ID");
    t.Please_select_record_in_grid = QStringLiteral("Please, select record in grid.");
    t.Report_file_not_found = QStringLiteral("Report file not found");
    t.Entry_to_be_deleted_is_not_selected = QStringLiteral("Entry to be deleted is not selected.");
    t.Are_you_sure_you_want_to_delete_the_record =
        QStringLiteral("Are you sure you want to delete the record?");
    t.Not_a_number = QStringLiteral("Not a number.");
    t.Are_you_sure_you_want_to_delete_the_image_from_the_database =
        QStringLiteral("Are you sure you want to delete the image from the database?");
    t.There_is_no_file_to_save = QStringLiteral("There is no file to save.");
    t.Do_you_really_want_to_delete_the_file_from_the_database =
        QStringLiteral("Do you really want to delete the file from the database?");
    t.Restart_the_program_to_apply_the_settings =
        QStringLiteral("Restart the program to apply the settings.");
    t.The_folder_of_the_database_file_does_not_exist =
        QStringLiteral("The folder of the database file does not exist.");
    t.No_data_to_add = QStringLiteral("No data to add.");
    t.The_record_no_longer_exists = QStringLiteral("The record no longer exists.");
    t.Database_password = QStringLiteral("Database password");
    t.Password_for = QStringLiteral("Password for %1:");
    t.Confirm = QStringLiteral("Confirm");
    t.Error = QStringLiteral("Error");
    t.Info = QStringLiteral("Information");
    t.Yes = QStringLiteral("Yes");
    t.No = QStringLiteral("No");
    t.Cannot_find = QStringLiteral("Cannot find \"%1\".");
    t.No_program_opens_the_file = QStringLiteral("No program is set up to open \"%1\".");
    t.Records_one = QStringLiteral("%1 record");
    t.Records_few = QStringLiteral("%1 records");
    t.Records_many = QStringLiteral("%1 records");
    t.Reading_records = QStringLiteral("Reading records: %1");
    t.Select_image_to_save_in_the_database =
        QStringLiteral("Select image to be saved in the database");
    t.Save_image_from_the_database = QStringLiteral("Save image from the database");
    t.Delete_the_image_from_the_database = QStringLiteral("Delete the image from the database");
    t.Open_picture_filter = QStringLiteral(
        "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;|GIF Image "
        "(*.gif)|*.gif|Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|"
        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
    t.Save_picture_filter = QStringLiteral(
        "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp|GIF Image "
        "(*.gif)|*.gif|Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|"
        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
    t.Open_file = QStringLiteral("Open file");
    t.Save_file = QStringLiteral("Save file");
    t.Delete_file = QStringLiteral("Delete file");
    t.Open_folder_with_file = QStringLiteral("Open folder with file");
    t.Open = QStringLiteral("Open");
    t.Clear = QStringLiteral("Clear");
    t.Select_Folder = QStringLiteral("Select Folder");
    t.Show_record = QStringLiteral("Show record");
    t.Copy = QStringLiteral("Copy");
    t.Copy_all = QStringLiteral("Copy all");
    t.Find = QStringLiteral("Find");
    t.Find_what = QStringLiteral("Fi&nd what:");
    t.Match_case = QStringLiteral("Match &case");
    t.Find_next = QStringLiteral("&Find Next");
    t.Cancel = QStringLiteral("Cancel");
    t.About = QStringLiteral("About");
    t.Designed_by = QStringLiteral("Designed By ");
    t.About_the_program =
        QStringLiteral("The run-time engine of desktop database applications: searches, edit "
                       "forms, dictionaries, pictures and files kept in the database, reports "
                       "and exports, in English and Russian.");
    t.Picture_viewer = QStringLiteral("Picture viewer");
    t.Exception_raised_with_message = QStringLiteral("Exception raised with message: ");
    t.Grid_to_export_is_not_on_the_form =
        QStringLiteral("The button %1 exports the grid \"%2\", which is not on its form");
    t.Save_the_workbook = QStringLiteral("Save the workbook");
    t.Excel_workbook_filter = QStringLiteral("Excel workbook (*.xlsx)");
    t.Grid_does_not_fit_on_a_sheet = QStringLiteral(
        "The grid of %1 rows and %2 columns does not fit on a spreadsheet of %3 rows and %4 "
        "columns");
    t.Cell_cannot_be_written =
        QStringLiteral("The spreadsheet cannot take the cell in row %1, column %2: %3");
    t.Cell_text_too_long =
        QStringLiteral("its text is longer than the 32,767 characters a cell holds.");
    t.Save_changes = QStringLiteral("Save changes?");
    t.Save = QStringLiteral("Save");
    t.Discard = QStringLiteral("Discard");
    t.Field_must_be_filled_in = QStringLiteral("The field %2 of the table %1 must be filled in.");
    t.Value_already_in_table =
        QStringLiteral("The table %1 already has a record with this value of %2.");
    t.Record_link_broken =
        QStringLiteral("The record of the table %1 refers to a record that no longer exists, "
                       "or other records still refer to it.");
    t.Rule_not_met = QStringLiteral("A value of the table %1 does not meet the rule %2.");
    t.Table_has_no_field = QStringLiteral("The table %1 has no field %2.");
    t.Database_has_no_table = QStringLiteral("The database has no table %1.");
    t.Database_has_no_field = QStringLiteral("The database has no field %1.");
    t.Not_enough_memory = QStringLiteral("There is not enough memory to finish this");
    t.Menu_file = QStringLiteral("&File");
    t.Menu_close = QStringLiteral("&Close");
    t.Menu_options = QStringLiteral("&Options");
    t.Menu_database_location = QStringLiteral("&Database location");
    t.Menu_report_designer = QStringLiteral("&Report designer");
    t.Menu_about = QStringLiteral("&About");
    t.Options_caption = QStringLiteral("Options");
    t.Options_database = QStringLiteral("Database");
    t.Options_in_program_folder =
        QStringLiteral("Save the database file in the folder with the application.");
    t.Options_database_file = QStringLiteral("Specify the filename of the database.");
    t.Options_network_folder =
        QStringLiteral("You can also use a network folder (e.g. /mnt/PCNAME/Folder/sqlite.db)");
    t.Language = QLocale::English;
    t.platform = PlatformTexts::english();
    return t;
}

TLang TLang::russian()
{
    TLang t;
    t.Your_computer_does_not_have_Excel =
        QStringLiteral("На вашем компьютере не установлен Excel.");
    t.Entry_to_edit_is_no_selected = QStringLiteral("Не выбрана запись для редактирования.");
    t.Unable_to_determine_the_record_ID =
        QStringLiteral("Не удалось определить идентификатор записи.");
    t.Please_select_record_in_grid = QStringLiteral("Пожалуйста, выберите запись в таблице.");
    t.Report_file_not_found = QStringLiteral("Файл отчета не найден");
    t.Entry_to_be_deleted_is_not_selected = QStringLiteral("Запись для удаления не выбрана.");
    t.Are_you_sure_you_want_to_delete_the_record =
        QStringLiteral("Вы действительно желаете удалить запись?");
    t.Not_a_number = QStringLiteral("Не является числом.");
    t.Are_you_sure_you_want_to_delete_the_image_from_the_database =
        QStringLiteral("Вы действительно желаете удалить изображение из базы данных?");
    t.There_is_no_file_to_save = QStringLiteral("Нет файла для сохранения.");
    t.Do_you_really_want_to_delete_the_file_from_the_database =
        QStringLiteral("Вы действительно желаете удалить файл из базы данных?");
    t.Restart_the_program_to_apply_the_settings =
        QStringLiteral("Для применения настроек, необходимо перезапустить приложение.");
    t.The_folder_of_the_database_file_does_not_exist =
        QStringLiteral("Папка для файла базы данных не существует.");
    t.No_data_to_add = QStringLiteral("Нет данных для добавления.");
    t.The_record_no_longer_exists = QStringLiteral("Запись больше не существует.");
    t.Database_password = QStringLiteral("Пароль базы данных");
    t.Password_for = QStringLiteral("Пароль для %1:");
    t.Confirm = QStringLiteral("Подтверждение");
    t.Error = QStringLiteral("Ошибка");
    t.Info = QStringLiteral("Информация");
    t.Yes = QStringLiteral("Да");
    t.No = QStringLiteral("Нет");
    t.Cannot_find = QStringLiteral("Не удалось найти «%1».");
    t.No_program_opens_the_file = QStringLiteral("Не найдена программа для открытия «%1».");
    t.Records_one = QStringLiteral("%1 запись");
    t.Records_few = QStringLiteral("%1 записи");
    t.Records_many = QStringLiteral("%1 записей");
    t.Reading_records = QStringLiteral("Чтение записей: %1");
    t.Select_image_to_save_in_the_database =
        QStringLiteral("Выбрать изображение для сохранения в базе данных");
    t.Save_image_from_the_database = QStringLiteral("Сохранить изображение из базы данных");
    t.Delete_the_image_from_the_database = QStringLiteral("Удалить изображение из базы данных");
    t.Open_picture_filter = QStringLiteral(
        "Все (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;|Рисунок GIF "
        "(*.gif)|*.gif|Рисунок PNG (*.png)|*.png|Рисунок JPEG (*.jpg)|*.jpg|"
        "Рисунок JPEG (*.jpeg)|*.jpeg|Точечный рисунок (*.bmp)|*.bmp");
    t.Save_picture_filter = QStringLiteral(
        "Все (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp|Рисунок GIF "
        "(*.gif)|*.gif|Рисунок PNG (*.png)|*.png|Рисунок JPEG (*.jpg)|*.jpg|"
        "Рисунок JPEG (*.jpeg)|*.jpeg|Точечный рисунок (*.bmp)|*.bmp");
    t.Open_file = QStringLiteral("Открыть файл");
    t.Save_file = QStringLiteral("Сохранить файл");
    t.Delete_file = QStringLiteral("Удалить файл");
    t.Open_folder_with_file = QStringLiteral("Открыть папку с файлом");
    t.Open = QStringLiteral("Открыть");
    t.Clear = QStringLiteral("Очистить");
    t.Select_Folder = QStringLiteral("Выберите папку");
    t.Show_record = QStringLiteral("Открыть запись");
    t.Copy = QStringLiteral("Копировать");
    t.Copy_all = QStringLiteral("Копировать все");
    t.Find = QStringLiteral("Найти");
    t.Find_what = QStringLiteral("&Что искать:");
    t.Match_case = QStringLiteral("С учетом &регистра");
    t.Find_next = QStringLiteral("Найти &далее");
    t.Cancel = QStringLiteral("Отмена");
    t.About = QStringLiteral("О программе");
    t.Designed_by = QStringLiteral("Создано в ");
    t.About_the_program =
        QStringLiteral("Среда выполнения настольных приложений баз данных: поиск, формы "
                       "редактирования, справочники, изображения и файлы в базе данных, отчеты "
                       "и экспорт, на русском и английском языках.");
    t.Picture_viewer = QStringLiteral("Просмотр изображений");
    t.Exception_raised_with_message = QStringLiteral("Произошла ошибка: ");
    t.Grid_to_export_is_not_on_the_form =
        QStringLiteral("Кнопка %1 выгружает таблицу «%2», которой нет на ее форме");
    t.Save_the_workbook = QStringLiteral("Сохранить книгу");
    t.Excel_workbook_filter = QStringLiteral("Книга Excel (*.xlsx)");
    t.Grid_does_not_fit_on_a_sheet = QStringLiteral(
        "Таблица из %1 строк и %2 столбцов не помещается на лист из %3 строк и %4 столбцов");
    t.Cell_cannot_be_written =
        QStringLiteral("Ячейку в строке %1, столбце %2 нельзя записать в электронную таблицу: %3");
    t.Cell_text_too_long =
        QStringLiteral("ее текст длиннее 32 767 знаков, которые вмещает ячейка.");
    t.Save_changes = QStringLiteral("Сохранить изменения?");
    t.Save = QStringLiteral("Сохранить");
    t.Discard = QStringLiteral("Не сохранять");
    t.Field_must_be_filled_in = QStringLiteral("Поле %2 таблицы %1 должно быть заполнено.");
    t.Value_already_in_table =
        QStringLiteral("В таблице %1 уже есть запись с таким значением поля %2.");
    t.Record_link_broken =
        QStringLiteral("Запись таблицы %1 ссылается на запись, которой больше нет, "
                       "или на неё ещё ссылаются другие записи.");
    t.Rule_not_met = QStringLiteral("Значение таблицы %1 не удовлетворяет правилу %2.");
    t.Table_has_no_field = QStringLiteral("В таблице %1 нет поля %2.");
    t.Database_has_no_table = QStringLiteral("В базе данных нет таблицы %1.");
    t.Database_has_no_field = QStringLiteral("В базе данных нет поля %1.");
    t.Not_enough_memory = QStringLiteral("Недостаточно памяти, чтобы закончить это");
    t.Menu_file = QStringLiteral("&Файл");
    t.Menu_close = QStringLiteral("&Закрыть");
    t.Menu_options = QStringLiteral("&Инструменты");
    t.Menu_database_location = QStringLiteral("&Расположение файла базы данных");
    t.Menu_report_designer = QStringLiteral("&Открыть дизайнер отчетов");
    t.Menu_about = QStringLiteral("&О программе");
    t.Options_caption = QStringLiteral("Настройка");
    t.Options_database = QStringLiteral(" Файл базы данных ");
    t.Options_in_program_folder =
        QStringLiteral("Сохранять файл базы данных в папке с программой.");
    t.Options_database_file = QStringLiteral("Выбрать местоположение файла базы данных.");
    t.Options_network_folder = QStringLiteral(
        "Допустимо использовать базу данных в сети (пример: /mnt/PCNAME/Folder/sqlite.db)");
    t.Language = QLocale::Russian;
    t.platform = PlatformTexts::russian();
    return t;
}

TLang TLang::forLanguage(int windowsLanguageId)
{
    return textsForLanguage<TLang>(windowsLanguageId);
}

TextKeys<TLang> TLang::keys()
{
    static const TextKey<TLang> list[] = {
        {"Your_computer_does_not_have_Excel", &TLang::Your_computer_does_not_have_Excel},
        {"Entry_to_edit_is_no_selected", &TLang::Entry_to_edit_is_no_selected},
        {"Unable_to_determine_the_record_ID", &TLang::Unable_to_determine_the_record_ID},
        {"Please_select_record_in_grid", &TLang::Please_select_record_in_grid},
        {"Report_file_not_found", &TLang::Report_file_not_found},
        {"Entry_to_be_deleted_is_not_selected", &TLang::Entry_to_be_deleted_is_not_selected},
        {"Are_you_sure_you_want_to_delete_the_record",
         &TLang::Are_you_sure_you_want_to_delete_the_record},
        {"Not_a_number", &TLang::Not_a_number},
        {"Are_you_sure_you_want_to_delete_the_image_from_the_database",
         &TLang::Are_you_sure_you_want_to_delete_the_image_from_the_database},
        {"There_is_no_file_to_save", &TLang::There_is_no_file_to_save},
        {"Do_you_really_want_to_delete_the_file_from_the_database",
         &TLang::Do_you_really_want_to_delete_the_file_from_the_database},
        {"The_folder_of_the_database_file_does_not_exist",
         &TLang::The_folder_of_the_database_file_does_not_exist},
        {"Restart_the_program_to_apply_the_settings",
         &TLang::Restart_the_program_to_apply_the_settings},
        {"No_data_to_add", &TLang::No_data_to_add},
        {"The_record_no_longer_exists", &TLang::The_record_no_longer_exists},
        {"Confirm", &TLang::Confirm},
        {"Error", &TLang::Error},
        {"Info", &TLang::Info},
        {"Yes", &TLang::Yes},
        {"No", &TLang::No},
        {"Cannot_find", &TLang::Cannot_find},
        {"No_program_opens_the_file", &TLang::No_program_opens_the_file},
        {"Records_one", &TLang::Records_one},
        {"Records_few", &TLang::Records_few},
        {"Records_many", &TLang::Records_many},
        {"Reading_records", &TLang::Reading_records},
        {"Select_image_to_save_in_the_database", &TLang::Select_image_to_save_in_the_database},
        {"Save_image_from_the_database", &TLang::Save_image_from_the_database},
        {"Delete_the_image_from_the_database", &TLang::Delete_the_image_from_the_database},
        {"Open_picture_filter", &TLang::Open_picture_filter},
        {"Save_picture_filter", &TLang::Save_picture_filter},
        {"Open_file", &TLang::Open_file},
        {"Save_file", &TLang::Save_file},
        {"Delete_file", &TLang::Delete_file},
        {"Open_folder_with_file", &TLang::Open_folder_with_file},
        {"Open", &TLang::Open},
        {"Clear", &TLang::Clear},
        {"Select_Folder", &TLang::Select_Folder},
        {"Show_record", &TLang::Show_record},
        {"Copy", &TLang::Copy},
        {"Copy_all", &TLang::Copy_all},
        {"Find", &TLang::Find},
        {"Find_what", &TLang::Find_what},
        {"Match_case", &TLang::Match_case},
        {"Find_next", &TLang::Find_next},
        {"Cancel", &TLang::Cancel},
        {"About", &TLang::About},
        {"Designed_by", &TLang::Designed_by},
        {"About_the_program", &TLang::About_the_program},
        {"Picture_viewer", &TLang::Picture_viewer},
        {"Exception_raised_with_message", &TLang::Exception_raised_with_message},
        {"Grid_to_export_is_not_on_the_form", &TLang::Grid_to_export_is_not_on_the_form},
        {"Save_the_workbook", &TLang::Save_the_workbook},
        {"Excel_workbook_filter", &TLang::Excel_workbook_filter},
        {"Grid_does_not_fit_on_a_sheet", &TLang::Grid_does_not_fit_on_a_sheet},
        {"Cell_cannot_be_written", &TLang::Cell_cannot_be_written},
        {"Cell_text_too_long", &TLang::Cell_text_too_long},
        {"Database_password", &TLang::Database_password},
        {"Password_for", &TLang::Password_for},
        {"Save_changes", &TLang::Save_changes},
        {"Save", &TLang::Save},
        {"Discard", &TLang::Discard},
        {"Field_must_be_filled_in", &TLang::Field_must_be_filled_in},
        {"Value_already_in_table", &TLang::Value_already_in_table},
        {"Record_link_broken", &TLang::Record_link_broken},
        {"Rule_not_met", &TLang::Rule_not_met},
        {"Table_has_no_field", &TLang::Table_has_no_field},
        {"Database_has_no_table", &TLang::Database_has_no_table},
        {"Database_has_no_field", &TLang::Database_has_no_field},
        {"Not_enough_memory", &TLang::Not_enough_memory},
        {"Menu_file", &TLang::Menu_file},
        {"Menu_close", &TLang::Menu_close},
        {"Menu_options", &TLang::Menu_options},
        {"Menu_database_location", &TLang::Menu_database_location},
        {"Menu_report_designer", &TLang::Menu_report_designer},
        {"Menu_about", &TLang::Menu_about},
        {"Options_caption", &TLang::Options_caption},
        {"Options_database", &TLang::Options_database},
        {"Options_in_program_folder", &TLang::Options_in_program_folder},
        {"Options_database_file", &TLang::Options_database_file},
        {"Options_network_folder", &TLang::Options_network_folder},
    };
    return list;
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
