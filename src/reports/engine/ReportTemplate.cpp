/*
 * Parses a report template from XML into a ReportTemplate, and splits the content of text items
 * into literal and placeholder tokens. A Parser reads the prolog up to the root element, then the
 * root's attributes (dataset, page, margins, base font, locale), then each band child and its
 * items in document order, so each complaint can carry the reader's current line. Fonts are kept
 * as a list without duplicates: index 0 is the report's font, bands build on it and items build on
 * their band's font. Any problem throws through fail(), so a result comes back only for a template
 * that passed every check.
 */
#include "reports/engine/ReportTemplate.h"

#include "reports/engine/ReportError.h"

#include <QPageSize>
#include <QRegularExpression>
#include <QSizeF>
#include <QXmlStreamReader>

#include <cmath>

namespace report {

namespace {

// Indexed by BandKind: bandKind casts the position back to the enum, so the order here must follow
// the enumerators.
const std::array<QLatin1StringView, BandKindCount> bandNames = {
    QLatin1StringView("title"),
    QLatin1StringView("pageHeader"),
    QLatin1StringView("columnHeader"),
    QLatin1StringView("groupHeader"),
    QLatin1StringView("detail"),
    QLatin1StringView("groupFooter"),
    QLatin1StringView("summary"),
    QLatin1StringView("pageFooter"),
};

// Linear lookup of an element name; nullopt for a name that is no band, which run reports as an
// unknown element.
std::optional<BandKind> bandKind(QStringView name)
{
    for (std::size_t i = 0; i < bandNames.size(); ++i) {
        if (name == bandNames[i])
            return BandKind(i);
    }
    return std::nullopt;
}

bool isGroupBand(BandKind kind)
{
    return kind == BandKind::GroupHeader || kind == BandKind::GroupFooter;
}

// Reads one template; every complaint names the line the reader stands on.
class Parser
{
public:
    Parser(const QByteArray &xml, const QString &source)
        : m_xml(xml)
        , m_source(source)
    {
    }

    ReportTemplate run()
    {
        m_result.source = m_source;
        readProlog();
        // readProlog leaves the reader on the root start element, so its name and attributes are
        // read here.
        if (m_xml.name() != QLatin1StringView("report"))
            fail(QStringLiteral("elemen utama harus <report>, bukan <%1>").arg(m_xml.name()));
        readReport();
        // Each child of the root must be a band; readBand consumes the band's own children,
        // leaving the reader ready for the next sibling.
        while (m_xml.readNextStartElement()) {
            const auto kind = bandKind(m_xml.name());
            if (!kind)
                fail(QStringLiteral("elemen <%1> tidak dikenal").arg(m_xml.name()));
            readBand(*kind);
        }
        // readNextStartElement also stops on a malformed document, so an error is told apart from
        // a clean end here.
        if (m_xml.hasError())
            failXml();
        return std::move(m_result);
    }

private:
    // Up to the root element. A document type is refused: the entities it may declare expand
    // without bound (a few hundred bytes that grow to gigabytes), and no template needs one.
    void readProlog()
    {
        // Comments, processing instructions and whitespace before the root fall to the default
        // case and are skipped; reaching the end without a start element means the input was not a
        // document.
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("templat tidak boleh memuat deklarasi DOCTYPE"));
            case QXmlStreamReader::StartElement:
                return;
            case QXmlStreamReader::Invalid:
                failXml();
            default:
                break;
            }
        }
        failXml();
    }

    [[noreturn]] void fail(const QString &problem) const
    {
        throw templateError(m_source, int(m_xml.lineNumber()), problem);
    }
    [[noreturn]] void failXml() const
    {
        fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("bukan dokumen XML"));
    }

    // Every attribute must be one the element knows: a misspelt one would be silently ignored.
    void checkAttributes(std::initializer_list<const char *> known) const
    {
        // Example: <line x1="0" colour="red"/> fails on colour, since the known list for lines
        // spells it color.
        for (const QXmlStreamAttribute &a : m_xml.attributes()) {
            const bool ok = std::any_of(known.begin(), known.end(),
                [&](const char *k) { return a.name() == QLatin1StringView(k); });
            if (!ok)
                fail(QStringLiteral("atribut %1 tidak dikenal pada <%2>")
                         .arg(a.name(), m_xml.name()));
        }
    }

    // Returns `fallback` only when the attribute is absent; callers test isNull on the default
    // fallback to tell absence from a given value.
    QString text(const char *name, const QString &fallback = {}) const
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        return attributes.hasAttribute(QLatin1StringView(name))
            ? attributes.value(QLatin1StringView(name)).toString()
            : fallback;
    }

    // Plain non-negative millimetres: "12.5" gives 12.5, while "-1", "abc" or an infinite value
    // throw. The fallback is returned unchecked, so callers may pass -1 to detect a missing
    // attribute.
    double length(const char *name, double fallback) const
    {
        const QString value = text(name);
        if (value.isNull())
            return fallback;
        bool ok = false;
        const double mm = value.toDouble(&ok);
        if (!ok || !std::isfinite(mm) || mm < 0)
            fail(QStringLiteral("%1=\"%2\" bukan ukuran dalam mm")
                     .arg(QLatin1StringView(name), value));
        return mm;
    }

    std::optional<bool> flag(const char *name) const
    {
        // Lower-cased first, so "TRUE" and "Yes" are accepted; any other value throws rather than
        // counting as false.
        const QString value = text(name).toLower();
        if (value.isNull())
            return std::nullopt;
        if (value == QLatin1StringView("true") || value == QLatin1StringView("yes")
            || value == u'1')
            return true;
        if (value == QLatin1StringView("false") || value == QLatin1StringView("no")
            || value == u'0')
            return false;
        fail(QStringLiteral("%1=\"%2\" harus true atau false").arg(QLatin1StringView(name), value));
    }

    QColor colour(const char *name, const QColor &fallback) const
    {
        const QString value = text(name);
        if (value.isNull())
            return fallback;
        // QColor::fromString takes colour names and hex forms such as #RRGGBB; a value it cannot
        // parse gives an invalid colour, which is refused.
        const QColor c = QColor::fromString(value);
        if (!c.isValid())
            fail(QStringLiteral("%1=\"%2\" bukan warna").arg(QLatin1StringView(name), value));
        return c;
    }

    // `base` with what the element's font attributes change.
    QFont styled(QFont f) const
    {
        const QString family = text("font");
        if (!family.isNull())
            f.setFamilies({ family });
        // The current point size is the fallback, so an element without size inherits it; length
        // already refuses negatives, and the check below refuses 0.
        const double size = length("size", f.pointSizeF());
        if (size <= 0)
            fail(QStringLiteral("size harus lebih dari 0"));
        f.setPointSizeF(size);
        if (const auto bold = flag("bold"))
            f.setBold(*bold);
        if (const auto italic = flag("italic"))
            f.setItalic(*italic);
        // Unhinted glyphs scale alike on screen, paper and PDF, so text cut to fit on one
        // device is cut the same on the others.
        f.setHintingPreference(QFont::PreferNoHinting);
        // Without kerning a text is as wide as its characters, which the painter adds up
        // instead of laying out every cell twice.
        f.setKerning(false);
        return f;
    }

    // The element's font on top of font `base`, as an index into the fonts.
    int font(int base)
    {
        // styled reads the current element's font attributes, so this must be called while the
        // reader still stands on that element's start tag. Equal fonts share one index: two items
        // that are both bold on the same band font get the same entry.
        const QFont f = styled(m_result.fonts[std::size_t(base)]);
        const auto known = std::find(m_result.fonts.begin(), m_result.fonts.end(), f);
        if (known != m_result.fonts.end())
            return int(known - m_result.fonts.begin());
        m_result.fonts.push_back(f);
        return int(m_result.fonts.size() - 1);
    }

    void readReport()
    {
        checkAttributes({ "dataset", "page", "orientation", "margins", "font", "size", "bold",
            "italic", "locale" });
        m_result.dataset = text("dataset");
        if (m_result.dataset.isEmpty())
            fail(QStringLiteral("<report> memerlukan atribut dataset"));

        // The root element's own font attributes are applied to this default, and the result
        // becomes fonts[0], the base every band builds on.
        QFont base(QStringLiteral("DejaVu Sans"));
        base.setPointSizeF(9);
        m_result.fonts.push_back(styled(base));

        const QString orientation = text("orientation", QStringLiteral("portrait"));
        if (orientation != QLatin1StringView("portrait")
            && orientation != QLatin1StringView("landscape"))
            fail(QStringLiteral("orientation harus portrait atau landscape"));
        // Defaults: A4, portrait and 10 mm on every side.
        m_result.page = QPageLayout(pageSize(text("page", QStringLiteral("A4"))),
            orientation == QLatin1StringView("landscape") ? QPageLayout::Landscape
                                                          : QPageLayout::Portrait,
            margins(text("margins", QStringLiteral("10"))), QPageLayout::Millimeter);

        const QString locale = text("locale");
        if (locale == QLatin1StringView("system")) {
            // As the computer is set: the program's default locale, the system's unless chosen.
            m_result.locale = QLocale();
        } else if (!locale.isNull()) {
            // QLocale falls back to the C locale for a name it does not know, so a C result for
            // any name other than "C" means the name was not recognised.
            m_result.locale = QLocale(locale);
            if (m_result.locale == QLocale::c() && locale != u'C')
                fail(QStringLiteral("locale \"%1\" tidak dikenal").arg(locale));
        }
    }

    // "A4", "A5", "Letter", "Legal" ... or "WIDTHxHEIGHT" in millimetres.
    QPageSize pageSize(const QString &name) const
    {
        // Example: "210x297" gives a 210 by 297 mm page. A size under 20 mm on either side is not
        // taken as custom and falls through to the name lookup, which then fails.
        static const QRegularExpression custom(
            QStringLiteral(R"(^(\d+(?:\.\d+)?)x(\d+(?:\.\d+)?)$)"));
        if (const auto m = custom.match(name); m.hasMatch()) {
            const QSizeF size(m.captured(1).toDouble(), m.captured(2).toDouble());
            if (size.width() >= 20 && size.height() >= 20)
                return QPageSize(size, QPageSize::Millimeter);
        }
        // Named sizes match QPageSize keys ignoring case, so "a4" and "letter" work; Custom is
        // skipped because it names no size.
        for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
            const auto pageId = QPageSize::PageSizeId(id);
            if (QPageSize::key(pageId).compare(name, Qt::CaseInsensitive) == 0
                && pageId != QPageSize::Custom)
                return QPageSize(pageId);
        }
        fail(QStringLiteral("ukuran halaman \"%1\" tidak dikenal").arg(name));
    }

    // One length for all four sides, or four in the order top, right, bottom, left.
    QMarginsF margins(const QString &value) const
    {
        const QStringList parts = value.simplified().split(u' ');
        std::vector<double> mm;
        for (const QString &part : parts) {
            bool ok = false;
            const double length = part.toDouble(&ok);
            if (!ok || length < 0 || !std::isfinite(length))
                fail(QStringLiteral("margins=\"%1\" bukan ukuran dalam mm").arg(value));
            mm.push_back(length);
        }
        if (mm.size() == 1)
            return QMarginsF(mm[0], mm[0], mm[0], mm[0]);
        if (mm.size() != 4)
            fail(QStringLiteral("margins memerlukan satu atau empat ukuran"));
        // QMarginsF takes left, top, right, bottom: "5 10 15 20" gives top 5, right 10, bottom 15
        // and left 20.
        return QMarginsF(mm[3], mm[0], mm[1], mm[2]);
    }

    void readBand(BandKind kind)
    {
        // Each band kind may appear once; a repeat throws rather than replacing the first.
        if (m_result.bands[std::size_t(kind)])
            fail(QStringLiteral("band <%1> muncul dua kali").arg(m_xml.name()));
        if (isGroupBand(kind))
            checkAttributes(
                { "height", "font", "size", "bold", "italic", "fill", "column", "sort" });
        else
            checkAttributes({ "height", "font", "size", "bold", "italic", "fill" });
        Band band;
        band.kind = kind;
        band.line = int(m_xml.lineNumber());
        // A missing height falls back to -1, so it is caught by the same check as a zero height.
        band.height = length("height", -1);
        if (band.height <= 0)
            fail(QStringLiteral("band <%1> memerlukan height lebih dari 0").arg(m_xml.name()));
        band.fill = colour("fill", QColor());
        // Read before the band font and items, while the reader is still on the band's start tag.
        if (isGroupBand(kind))
            readGroup(kind);
        // Also taken before the loop below moves the reader onto the items, since it reads the
        // band element's font attributes.
        const int bandFont = font(0);

        while (m_xml.readNextStartElement())
            band.items.push_back(readItem(band, bandFont));
        if (m_xml.hasError())
            failXml();
        m_result.bands[std::size_t(kind)] = std::move(band);
    }

    void readGroup(BandKind kind)
    {
        // The header and footer share one group column: whichever band names it first sets it, and
        // the other may omit it or must repeat the same name. A footer read before any header has
        // named the column must name it itself.
        const QString column = text("column");
        if (column.isEmpty() && m_result.groupColumn.isEmpty())
            fail(QStringLiteral("band <%1> memerlukan atribut column").arg(m_xml.name()));
        if (!column.isEmpty() && !m_result.groupColumn.isEmpty() && column != m_result.groupColumn)
            fail(QStringLiteral("groupHeader dan groupFooter harus memakai column yang sama"));
        if (!column.isEmpty())
            m_result.groupColumn = column;
        // sort is a header-only attribute; a footer carrying it throws even when it is false.
        if (const auto sort = flag("sort")) {
            if (kind != BandKind::GroupHeader)
                fail(QStringLiteral("sort hanya berlaku pada <groupHeader>"));
            m_result.sortGroups = *sort;
        }
    }

    Item readItem(const Band &band, int bandFont)
    {
        Item item;
        item.line = int(m_xml.lineNumber());
        const QStringView name = m_xml.name();
        if (name == QLatin1StringView("line")) {
            checkAttributes({ "x1", "y1", "x2", "y2", "thickness", "color" });
            item.kind = Item::Kind::Line;
            item.x = length("x1", 0);
            item.y = length("y1", 0);
            item.x2 = length("x2", 0);
            item.y2 = length("y2", 0);
            item.thickness = length("thickness", 0.2);
            item.color = colour("color", Qt::black);
            // A line must end within the band's height: in a 10 mm band, y2="12" throws.
            if (std::max(item.y, item.y2) > band.height)
                fail(QStringLiteral("garis keluar dari band (height %1)").arg(band.height));
            // Lines have no content; skipping moves the reader past the element's end tag so
            // readBand's loop continues with the next sibling.
            m_xml.skipCurrentElement();
            return item;
        }
        if (name == QLatin1StringView("field"))
            item.kind = Item::Kind::Field;
        else if (name != QLatin1StringView("text"))
            fail(QStringLiteral("elemen <%1> tidak dikenal di dalam band").arg(name));

        if (item.kind == Item::Kind::Field)
            checkAttributes({ "x", "y", "width", "height", "font", "size", "bold", "italic",
                "align", "color", "format", "column", "wrap" });
        else
            checkAttributes({ "x", "y", "width", "height", "font", "size", "bold", "italic",
                "align", "color", "format" });
        item.x = length("x", 0);
        item.y = length("y", 0);
        // A missing width stays -1 and passes; only an explicit 0 is refused.
        item.width = length("width", -1);
        // Example: in a 20 mm band, an item at y=5 without height gets 15 mm, reaching the band's
        // bottom. The 1e-9 below lets a box whose bottom equals the band height pass despite
        // floating-point rounding.
        item.height = length("height", band.height - item.y);
        if (item.width == 0 || item.height <= 0 || item.y + item.height > band.height + 1e-9)
            fail(QStringLiteral("kotak di luar band (height %1)").arg(band.height));
        // The item's font builds on its band's, so a band's bold applies to its items unless an
        // item sets bold="false".
        item.font = font(bandFont);
        item.color = colour("color", Qt::black);
        item.align = alignment(text("align", QStringLiteral("left")));
        const QString pattern = text("format");
        // parse decides which patterns it accepts; a nullopt from it throws with the pattern
        // quoted.
        const auto format = ValueFormat::parse(pattern);
        if (!format)
            fail(QStringLiteral("format \"%1\" tidak dikenal").arg(pattern));
        item.format = *format;

        if (item.kind == Item::Kind::Field) {
            // Fields print a row's column, so they are allowed only in the detail band and the
            // group bands.
            if (band.kind != BandKind::Detail && !isGroupBand(band.kind))
                fail(QStringLiteral("<field> hanya boleh di detail, groupHeader atau groupFooter"));
            item.column = text("column");
            if (item.column.isEmpty())
                fail(QStringLiteral("<field> memerlukan atribut column"));
            item.wrap = flag("wrap").value_or(false);
            m_xml.skipCurrentElement();
            return item;
        }
        // Text items carry their content as element text; a nested element inside one is reported
        // as an XML error.
        const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            failXml();
        QString problem;
        // Surrounding whitespace is dropped before splitting, so the XML's indentation does not
        // print.
        auto tokens = splitPlaceholders(content.trimmed(), &problem);
        if (!tokens)
            fail(problem);
        // Group tokens need a group band and rowNumber needs the detail band; these are checked
        // while loading, so a misplaced placeholder fails here and not when the report is
        // prepared.
        for (const Token &t : *tokens) {
            const bool groupOnly = t.kind == Token::Kind::GroupValue
                || t.kind == Token::Kind::GroupCount || t.kind == Token::Kind::GroupSum;
            if (groupOnly && !isGroupBand(band.kind))
                fail(QStringLiteral("{{group...}} hanya boleh di groupHeader atau groupFooter"));
            if (t.kind == Token::Kind::RowNumber && band.kind != BandKind::Detail)
                fail(QStringLiteral("{{rowNumber}} hanya boleh di detail"));
        }
        item.tokens = std::move(*tokens);
        return item;
    }

    Qt::Alignment alignment(const QString &value) const
    {
        if (value == QLatin1StringView("left"))
            return Qt::AlignLeft;
        if (value == QLatin1StringView("center"))
            return Qt::AlignHCenter;
        if (value == QLatin1StringView("right"))
            return Qt::AlignRight;
        fail(QStringLiteral("align harus left, center atau right"));
    }

    QXmlStreamReader m_xml;
    QString m_source;
    ReportTemplate m_result;
};

Token placeholder(const QString &name, QString *problem)
{
    using K = Token::Kind;
    static const QRegularExpression valid(
        QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)*$)"));
    // Allowed: an identifier, then dot-separated parts of letters, digits or underscores, such as
    // "sum.amount" or "group.sum.total"; "a..b" or "1x" fail.
    if (!valid.match(name).hasMatch()) {
        *problem = QStringLiteral("{{%1}} bukan nama yang sah").arg(name);
        return {};
    }
    if (name == QLatin1StringView("page"))
        return { K::Page, name };
    if (name == QLatin1StringView("pages"))
        return { K::Pages, name };
    if (name == QLatin1StringView("rowCount"))
        return { K::RowCount, name };
    if (name == QLatin1StringView("rowNumber"))
        return { K::RowNumber, name };
    // Sum and GroupSum keep only the column name after the prefix: "sum.amount" stores "amount".
    // "sum" with no dot falls through to a variable.
    if (name.startsWith(QLatin1StringView("sum.")))
        return { K::Sum, name.mid(4) };
    if (name == QLatin1StringView("group.value"))
        return { K::GroupValue, name };
    if (name == QLatin1StringView("group.count"))
        return { K::GroupCount, name };
    if (name.startsWith(QLatin1StringView("group.sum.")))
        return { K::GroupSum, name.mid(10) };
    // Tested after the three group forms, so only other "group." names are refused; any remaining
    // name becomes a variable.
    if (name.startsWith(QLatin1StringView("group."))) {
        *problem = QStringLiteral("{{%1}} tidak dikenal").arg(name);
        return {};
    }
    return { K::Variable, name };
}

} // namespace

ReportTemplate parseTemplate(const QByteArray &xml, const QString &source)
{
    return Parser(xml, source).run();
}

std::optional<std::vector<Token>> splitPlaceholders(const QString &text, QString *problem)
{
    std::vector<Token> tokens;
    // Appends a piece of plain text, joining it to a preceding literal token; empty pieces add
    // nothing.
    auto literal = [&](QStringView piece) {
        if (piece.isEmpty())
            return;
        if (!tokens.empty() && tokens.back().kind == Token::Kind::Literal)
            tokens.back().text += piece;
        else
            tokens.push_back({ Token::Kind::Literal, piece.toString() });
    };
    qsizetype at = 0;
    while (at < text.size()) {
        // Example: "Page {{page}} of {{pages}}" gives Literal "Page ", Page, Literal " of ",
        // Pages.
        const qsizetype open = text.indexOf(QLatin1StringView("{{"), at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1StringView("}}"), open + 2);
        // No complete placeholder remains, so the rest, including an unclosed "{{", prints as
        // text.
        if (close < 0) {
            literal(QStringView(text).mid(at));
            break;
        }
        literal(QStringView(text).mid(at, open - at));
        // placeholder reports failure only by filling `problem`, so it is cleared before each call
        // to tell a new failure from none.
        problem->clear();
        Token token = placeholder(text.mid(open + 2, close - open - 2).trimmed(), problem);
        if (!problem->isEmpty())
            return std::nullopt;
        tokens.push_back(std::move(token));
        // Resumes after the closing braces; an empty text never enters the loop and yields an
        // empty token list.
        at = close + 2;
    }
    return tokens;
}

} // namespace report
