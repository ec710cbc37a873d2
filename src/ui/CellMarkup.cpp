/*
 * Converts the grid cells' markup for Qt's rich text and flattens it to plain text.
 */
#include "ui/CellMarkup.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace ui {

QString qtRichText(const QString &markup)
{
    static const QRegularExpression fontSize(
        QStringLiteral(R"re(<FONT\s+size\s*=\s*"?(\d+)"?\s*>)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fontEnd(
        QStringLiteral("</FONT\\s*>"), QRegularExpression::CaseInsensitiveOption);
    QString text = markup;
    // A FONT tag with size 10 becomes a span styled font-size:10pt, and each closing FONT tag
    // closes the span.
    text.replace(fontSize, QStringLiteral(R"re(<span style="font-size:\1pt">)re"));
    text.replace(fontEnd, QStringLiteral("</span>"));
    return text;
}

QString plainTextOfMarkup(const QString &markup)
{
    QString text = QTextDocumentFragment::fromHtml(markup).toPlainText();
    for (QChar &c : text) {
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\n')
            c = u' ';
    }
    // Trimming drops the blanks left by a leading or trailing break.
    return text.trimmed();
}

} // namespace ui
