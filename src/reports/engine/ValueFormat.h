#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

namespace report {

// The locale a report prints numbers and dates in, with and without thousands separators.
struct PrintLocale
{
    explicit PrintLocale(const QLocale &locale = QLocale::c());
    QLocale grouped;
    QLocale plain;
};

// How a field or a placeholder prints its value. A number format is made of "#", "0", "," and "."
// only: "#,##0" prints 1234567 as "1,234,567", "0.00" prints 2.5 as "2.50". Two texts around a
// ";" print a yes/no value: "Lunas;Belum" prints 1 as "Lunas" and 0 as "Belum". Anything else is
// a date format in QLocale's letters ("dd-MMM-yyyy", "dd/MM/yyyy hh:mm").
class ValueFormat
{
public:
    enum class Kind
    {
        Plain,
        Number,
        Date,
        YesNo
    };

    ValueFormat() = default;
    // Empty text gives the plain format; nullopt for a number format that is not well formed.
    static std::optional<ValueFormat> parse(const QString &pattern);

    Kind kind() const { return m_kind; }
    int decimals() const { return m_decimals; }

    // A text from the dataset: a number text or an ISO date text; a text that does not convert
    // prints as it is.
    QString apply(const QString &text, const PrintLocale &locale) const;
    QString apply(double number, const PrintLocale &locale) const;
    // A value of the application's variables or of the built-ins; a text is read as above.
    QString apply(const QVariant &value, const PrintLocale &locale) const;

    // For data exports: a number with the format's decimals, no separators, "." for decimals;
    // other texts as apply() prints them.
    QString applyPlain(const QString &text, const PrintLocale &locale) const;

    // For spreadsheets: what a dataset text holds under this format, a double for a number
    // format and a QDateTime for a date format; invalid when it is to stay text.
    QVariant typedValue(const QString &text) const;
    // The format in a spreadsheet's letters ("#,##0", "0.00", "dd-mmm-yyyy"); empty for the
    // others.
    QString spreadsheetFormat() const;

private:
    Kind m_kind = Kind::Plain;
    bool m_grouping = false;
    int m_decimals = 0;
    QString m_pattern;
    QString m_yes, m_no;
};

// Prints a number without a format: whole numbers without decimals, others in their shortest form.
QString plainNumber(double number);

// A number text as the dataset holds it ("1234", "-2.5", "1e3"; blanks around it allowed);
// nullopt for anything else, the empty text included.
std::optional<double> parseNumber(QStringView text);

} // namespace report
