#pragma once

#include "platform/PlatformTexts.h"
#include "platform/TextTable.h"

#include <QLocale>
#include <QString>

// Every text the engine's own code shows. The project's texts (captions, titles) come from
// forms.xml and are never translated.
struct TLang
{
    QString Your_computer_does_not_have_Excel;
    QString Entry_to_edit_is_no_selected;
    QString Unable_to_determine_the_record_ID;
    QString Please_select_record_in_grid;
    QString Report_file_not_found;
    QString Entry_to_be_deleted_is_not_selected;
    QString Are_you_sure_you_want_to_delete_the_record;
    QString Not_a_number;
    QString Are_you_sure_you_want_to_delete_the_image_from_the_database;
    QString There_is_no_file_to_save;
    QString Do_you_really_want_to_delete_the_file_from_the_database;
    QString Restart_the_program_to_apply_the_settings;
    // The location dialog's answer to a database file in a folder that is not there.
    QString The_folder_of_the_database_file_does_not_exist;
    QString No_data_to_add;
    QString The_record_no_longer_exists;
    // The password box of a server that asks for one: its caption, and its label (%1 is
    // the user and the server).
    QString Database_password;
    QString Password_for;
    QString Confirm;
    QString Error;
    QString Info;
    QString Yes;
    QString No;
    // The find dialog's answer when the text occurs nowhere further down; %1 is the text.
    QString Cannot_find;
    // Opening a file or folder the desktop has no program for; %1 is its path.
    QString No_program_opens_the_file;
    // The status line's record count; %1 is the number in the interface language. The
    // forms for one, for a few and for many, chosen by the language's plural rule.
    QString Records_one;
    QString Records_few;
    QString Records_many;
    // The status line while a long fill runs; %1 is the count of records read so far.
    QString Reading_records;
    // The picture field's toolbar and its file dialogs' filters (type names | patterns).
    QString Select_image_to_save_in_the_database;
    QString Save_image_from_the_database;
    QString Delete_the_image_from_the_database;
    QString Open_picture_filter;
    QString Save_picture_filter;
    // The file field's menu, by storage mode, and its folder dialog.
    QString Open_file;
    QString Save_file;
    QString Delete_file;
    QString Open_folder_with_file;
    QString Open;
    QString Clear;
    QString Select_Folder;
    // The result grid's menu and its find dialog ("&" marks the access key).
    QString Show_record;
    QString Copy;
    QString Copy_all;
    QString Find;
    QString Find_what;
    QString Match_case;
    QString Find_next;
    QString Cancel;
    // The About window and the picture viewer.
    QString About;
    QString Designed_by;
    QString About_the_program;
    QString Picture_viewer;
    // A table of the schema that could not be created; the database's message follows.
    QString Exception_raised_with_message;
    // Grid export: %1 the button, %2 the name it gives.
    QString Grid_to_export_is_not_on_the_form;
    // The save dialog a grid's workbook is offered in when no program shows it, and the
    // file type it names.
    QString Save_the_workbook;
    QString Excel_workbook_filter;
    // A grid the spreadsheet cannot take: %1 rows and %2 columns against the sheet's %3 and
    // %4; a cell it refuses, in row %1 and column %2, for the reason %3 (the library's, or
    // the one that follows).
    QString Grid_does_not_fit_on_a_sheet;
    QString Cell_cannot_be_written;
    QString Cell_text_too_long;
    // A form closed with changes made since it was filled, and the answers to that question.
    QString Save_changes;
    QString Save;
    QString Discard;
    // What the database refused, told in words. %1 is the table, %2 the field (or fields,
    // or the rule) the database named.
    QString Field_must_be_filled_in;
    QString Value_already_in_table;
    QString Record_link_broken;
    QString Rule_not_met;
    QString Table_has_no_field;
    QString Database_has_no_table;
    QString Database_has_no_field;
    // What the program was doing when the memory ran out is dropped, and it goes on.
    QString Not_enough_memory;
    // The main window's menu ("&" marks the access key) and the Options dialog.
    QString Menu_file;
    QString Menu_close;
    QString Menu_options;
    QString Menu_database_location;
    QString Menu_report_designer;
    QString Menu_about;
    QString Options_caption;
    QString Options_database;
    QString Options_in_program_folder;
    QString Options_database_file;
    QString Options_network_folder;
    // The interface language, which formats numbers and chooses plural forms.
    QLocale::Language Language = QLocale::English;
    // The platform's table in the same language, for the calls made into it.
    PlatformTexts platform;

    static TLang english();
    static TLang russian();
    static TLang forLanguage(int windowsLanguageId);
    // Every text, in member order.
    static TextKeys<TLang> keys();
};

// "1,234 records", "1 234 записи": the count in the interface language's digits and
// groups, with the plural form its rule chooses.
QString RecordCountText(const TLang &lang, qint64 count);
// "Reading records: 12,345": the progress of a fill, the count in the language's digits.
QString ReadingRecordsText(const TLang &lang, qint64 count);
