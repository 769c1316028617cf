#pragma once

#include <QTranslator>

#include <span>

// The Russian texts of the messages the lower layers give through Qt's translation
// (platform, grid export, the report engine, its writers and barcodes), and of the few
// texts of Qt's own file dialog that Qt's Russian catalogue lacks. Looked up by context
// and English text; a text it does not hold stays as it is.
class EngineTranslator : public QTranslator
{
    Q_OBJECT
public:
    struct Text
    {
        const char *context;
        const char *english;
        const char *russian;
    };

    explicit EngineTranslator(QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

    static std::span<const Text> russianTexts();
};
