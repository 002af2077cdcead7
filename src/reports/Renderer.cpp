#include "reports/Renderer.h"

#include "db/Database.h"
#include "reports/Formats.h"
#include "reports/ReportError.h"
#include "reports/ReportFonts.h"

#include <algorithm>
#include <functional>

namespace reports {

namespace {

constexpr int A4Short = 11906;
constexpr int A4Long = 16838;

enum class Level { None, Outer, Inner };

// A control with its text source and column resolved once per layout.
struct Compiled
{
    enum Source { Static, Stamp, PageNo, PageCount, Title, Field, Sum, Graphic };
    const Control *control = nullptr;
    Source source = Static;
    quint16 font = 0;
    QString text;
    int column = -1;
    Level level = Level::None;
};

struct Scope
{
    int row = -1;
    const Group *group = nullptr;
};

class Builder
{
public:
    Builder(const Layout &l, const ResultSet *rs, const CommandDef *cmd, const RenderContext &ctx)
        : m_layout(l), m_rows(rs), m_cmd(cmd), m_ctx(ctx)
    {
    }

    PageList run();

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw ReportError(QStringLiteral("Tata letak %1: %2").arg(m_layout.name, what));
    }
    bool grouped() const { return m_cmd && m_cmd->isGrouped(); }
    quint16 fontIndex(const FontSpec &f);
    Level levelOf(const Control &c, SectionKind s) const;
    void compile();
    int rowFor(Level level, const Scope &scope) const;
    QString textOf(const Compiled &c, SectionKind s, const Scope &scope) const;
    QString sumOf(const Compiled &c, SectionKind s, const Scope &scope) const;
    int neededHeight(const Control &c, PageItem &it);
    int band(SectionKind s, const Scope &scope, std::vector<PageItem> &items);
    void append(std::vector<PageItem> &items, int y); // moves the items onto the page
    std::vector<int> textCuts(const PageItem &it) const;
    int cutAt(int room) const;
    std::vector<PageItem> cut(int at);
    void place(SectionKind s, const Scope &scope, int keepWithNext = 0);
    int firstLineHeight(const Scope &scope);
    void startPage(const Scope &scope);
    void endPage(const Scope &scope);

    const Layout &m_layout;
    const ResultSet *m_rows;
    const CommandDef *m_cmd;
    const RenderContext &m_ctx;
    std::array<std::vector<Compiled>, SectionCount> m_sections;
    PageList m_out;
    Page *m_page = nullptr;
    int m_y = 0;
    int m_bodyBottom = 0;
    bool m_bodyOnPage = false;
    std::vector<PageItem> m_band;    // the band being placed
    std::vector<PageItem> m_scratch; // page headers and footers
};

quint16 Builder::fontIndex(const FontSpec &f)
{
    const qsizetype i = m_out.fonts.indexOf(f);
    if (i >= 0)
        return quint16(i);
    m_out.fonts << f;
    return quint16(m_out.fonts.size() - 1);
}

Level Builder::levelOf(const Control &c, SectionKind s) const
{
    if (!m_cmd)
        return Level::None;
    const QString member = commandName(c.member);
    if (member.isEmpty())
        return grouped() && s == SectionKind::Detail ? Level::Inner : Level::Outer;
    if (member.compare(m_cmd->name, Qt::CaseInsensitive) == 0)
        return Level::Outer;
    if (grouped() && member.compare(m_cmd->detail, Qt::CaseInsensitive) == 0)
        return Level::Inner;
    return Level::None; // a member the layout is not bound to prints nothing
}

void Builder::compile()
{
    if (!grouped()) {
        for (SectionKind s : {SectionKind::GroupHeader, SectionKind::GroupFooter})
            if (m_layout.section(s).height > 0 || !m_layout.section(s).controls.isEmpty())
                fail(QStringLiteral("bagian kelompok hanya untuk perintah berkelompok"));
    }
    for (int si = 0; si < SectionCount; ++si) {
        const SectionKind s = SectionKind(si);
        for (const Control &c : m_layout.section(s).controls) {
            Compiled k;
            k.control = &c;
            k.font = fontIndex(c.font);
            switch (c.kind) {
            case ControlKind::Label:
                k.text = c.caption;
                if (c.caption.size() == 2 && c.caption[0] == '%') {
                    switch (c.caption[1].unicode()) {
                    case 'p': k.source = Compiled::PageNo; break;
                    case 'P': k.source = Compiled::PageCount; break;
                    case 'i': k.source = Compiled::Title; k.text = m_ctx.title; break;
                    case 'd': case 'D': case 't': case 'T':
                        k.source = Compiled::Stamp;
                        k.text = Formats::printStamp(c.caption[1], m_ctx.printedAt);
                        break;
                    default: break;
                    }
                }
                break;
            case ControlKind::Field:
            case ControlKind::Sum:
                k.source = c.kind == ControlKind::Sum ? Compiled::Sum : Compiled::Field;
                k.level = levelOf(c, s);
                if (k.level != Level::None && m_rows) {
                    k.column = m_rows->column(c.column);
                    if (k.column < 0)
                        fail(QStringLiteral("kolom \"%1\" tidak ada pada DataEnv.%2").arg(c.column, m_cmd->name));
                } else {
                    k.level = Level::None;
                }
                break;
            default:
                k.source = Compiled::Graphic;
                break;
            }
            m_sections[size_t(si)].push_back(k);
        }
    }
}

int Builder::rowFor(Level level, const Scope &scope) const
{
    if (!m_rows || m_rows->rows.empty() || level == Level::None)
        return -1;
    if (grouped() && (level == Level::Outer || scope.row < 0))
        return scope.group && !scope.group->rows.empty() ? scope.group->rows.front() : -1;
    return scope.row;
}

QString Builder::sumOf(const Compiled &k, SectionKind s, const Scope &scope) const
{
    if (k.level == Level::None || !m_rows)
        return QString();
    const Control &c = *k.control;
    // Added in 128 bits: a total may pass the range one amount holds, and still prints exactly.
    __int128 total = 0;
    bool any = false;
    auto add = [&](int r) {
        const QVariant &v = m_rows->rows[size_t(r)][k.column];
        if (v.isNull())
            return;
        if (c.money) {
            if (const auto m = Sql::toMoney(v)) {
                total += m->raw();
                any = true;
            }
            return;
        }
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (ok) {
            total += n;
            any = true;
        }
    };
    if (s == SectionKind::GroupFooter && scope.group) {
        for (int r : scope.group->rows)
            add(r);
    } else {
        for (int r = 0; r < m_rows->rowCount(); ++r)
            add(r);
    }
    if (!any)
        return QString(); // no rows: an empty sum
    return Formats::total(total, c.format, c.money);
}

QString Builder::textOf(const Compiled &k, SectionKind s, const Scope &scope) const
{
    switch (k.source) {
    case Compiled::Field: {
        const int r = rowFor(k.level, scope);
        if (r < 0)
            return QString();
        return Formats::value(m_rows->rows[size_t(r)][k.column], k.control->format, k.control->money);
    }
    case Compiled::Sum:
        return sumOf(k, s, scope);
    default:
        return k.text;
    }
}

// A field or sum that prints a number: drawn whole or not at all, since a cut figure
// reads as another number.
bool isFigure(const Control &c)
{
    return (c.kind == ControlKind::Field || c.kind == ControlKind::Sum) &&
           (c.money || c.format.kind == FormatKind::Number || c.format.kind == FormatKind::Currency);
}

// The height a text item needs: its box's own unless it grows or prints whole. A text
// printed whole that its box holds on one line prints as any other. A figure its box
// does not hold is drawn smaller in the same box, and only past the smallest size
// broken onto lines its row grows to hold; decided here, so screen, paper and PDF draw
// the same figure.
int Builder::neededHeight(const Control &c, PageItem &it)
{
    if (it.text.isEmpty())
        return 0;
    if (isFigure(c)) {
        const QChar mark = Formats::groupMark(c.format.locale);
        const ReportFonts::FigureFit fit = ReportFonts::figureFit(c.font, c.rect.size(), it.text, mark);
        if (fit.size != c.font.size || fit.bold != c.font.bold) {
            FontSpec smaller = c.font;
            smaller.size = fit.size;
            smaller.bold = fit.bold;
            it.font = fontIndex(smaller);
        }
        // A filled box keeps its fill whole.
        if (qAlpha(it.fill) == 0)
            it.rect.setTop(it.rect.top() + fit.drop);
        if (!fit.broken)
            return 0;
        it.flags |= PageItem::Figure;
        it.groupMark = mark.unicode();
        return fit.height;
    }
    if (c.whole) {
        const ReportFonts::WholeText whole = ReportFonts::wholeText(c.font, c.rect.width(), it.text);
        if (whole.breaksWords)
            it.flags |= PageItem::BreakWords;
        return whole.lines > 1 || whole.breaksWords ? whole.height : 0;
    }
    return c.grow ? ReportFonts::textHeight(c.font, c.rect.width(), it.text) : 0;
}

// Lays one section out at y = 0; returns its height, grown where growing text needs it.
int Builder::band(SectionKind s, const Scope &scope, std::vector<PageItem> &items)
{
    const std::vector<Compiled> &controls = m_sections[size_t(s)];
    const int base = int(items.size());
    std::vector<int> grow;
    for (const Compiled &k : controls) {
        const Control &c = *k.control;
        PageItem it;
        it.rect = c.rect;
        switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::Field:
        case ControlKind::Sum:
            it.kind = PageItem::Text;
            it.align = c.align;
            it.font = k.font;
            it.flags = PageItem::Wrap;
            if (k.source == Compiled::PageNo)
                it.flags |= PageItem::PageNumber;
            if (k.source == Compiled::PageCount)
                it.flags |= PageItem::PageCount;
            it.fill = c.background.isValid() ? c.background.rgba() : 0;
            it.text = textOf(k, s, scope);
            if (const int needed = neededHeight(c, it); needed > c.rect.height()) {
                grow.resize(controls.size(), 0);
                grow[size_t(&k - controls.data())] = needed - c.rect.height();
            }
            break;
        case ControlKind::Line:
            it.kind = PageItem::Line;
            it.lineStyle = c.lineStyle;
            break;
        case ControlKind::Box:
            it.kind = PageItem::Box;
            it.fill = c.fill.isValid() ? c.fill.rgba() : 0;
            it.flags = c.border ? PageItem::Border : 0;
            break;
        case ControlKind::Image:
            it.kind = PageItem::Image;
            break;
        }
        items.push_back(std::move(it));
    }
    int height = m_layout.section(s).height;
    if (grow.empty())
        return height;

    // Growing text pushes down what lies below it by its growth and by that of what grew
    // above it, and stretches the rules and boxes that reach past its bottom edge. down(y)
    // is how far a point y of the section moves.
    const size_t n = controls.size();
    std::vector<std::pair<int, int>> steps; // (bottom edge, how far what lies at or below it moves)
    const auto down = [&steps](int y) {
        int d = 0;
        for (const auto &[edge, by] : steps)
            if (edge <= y)
                d = std::max(d, by);
        return d;
    };
    std::vector<size_t> grown;
    for (size_t g = 0; g < n; ++g)
        if (grow[g] != 0)
            grown.push_back(g);
    const auto bottomOf = [&](size_t i) {
        const QRect r = controls[i].control->rect;
        return r.y() + r.height();
    };
    std::sort(grown.begin(), grown.end(), [&](size_t a, size_t b) { return bottomOf(a) < bottomOf(b); });
    for (size_t g : grown)
        steps.emplace_back(bottomOf(g), down(controls[g].control->rect.y()) + grow[g]);
    int extra = down(height);
    for (size_t j = 0; j < n; ++j) {
        const Control &c = *controls[j].control;
        const int shift = down(c.rect.y());
        const bool text = c.kind == ControlKind::Label || c.kind == ControlKind::Field || c.kind == ControlKind::Sum;
        const int stretch = text ? 0 : down(c.rect.y() + c.rect.height()) - shift;
        QRect &r = items[size_t(base) + j].rect;
        r.translate(0, shift);
        r.setHeight(r.height() + stretch + grow[j]);
        extra = std::max(extra, shift + grow[j]);
    }
    return height + extra;
}

void Builder::append(std::vector<PageItem> &items, int y)
{
    const int x = m_layout.left;
    for (PageItem &it : items) {
        it.rect.translate(x, y);
        m_page->items.push_back(std::move(it));
    }
}

void Builder::place(SectionKind s, const Scope &scope, int keepWithNext)
{
    m_band.clear();
    int h = band(s, scope, m_band);
    if (h == 0 && m_band.empty())
        return;
    // A band is not split while a page holds it: it moves whole to the next page.
    if (m_bodyOnPage && m_y + h + keepWithNext > m_bodyBottom) {
        endPage(scope);
        startPage(scope);
    }
    // One no page holds, a text grown that long, goes on over the next pages, its last
    // part kept with what must follow it.
    while (m_y + h + keepWithNext > m_bodyBottom) {
        const int at = cutAt(m_bodyBottom - m_y - keepWithNext);
        if (at <= 0)
            break;
        std::vector<PageItem> rest = cut(at);
        append(m_band, m_y);
        endPage(scope);
        startPage(scope);
        m_band = std::move(rest);
        h -= at;
        for (const PageItem &it : m_band)
            h = std::max(h, it.rect.y() + it.rect.height());
    }
    append(m_band, m_y);
    m_y += h;
    m_bodyOnPage = true;
}

// The height a group's first line is laid out to, grown or not: its header is never the last
// thing on a page, so it keeps at least this much below it.
int Builder::firstLineHeight(const Scope &scope)
{
    std::vector<PageItem> line;
    return band(SectionKind::Detail, scope, line);
}

// Where a text may be cut between pages, from its top: between its lines as typed, so
// that each part lays out as those lines did together.
std::vector<int> Builder::textCuts(const PageItem &it) const
{
    std::vector<int> out;
    if (it.kind != PageItem::Text || it.has(PageItem::Figure))
        return out;
    const FontSpec &spec = m_out.fonts[it.font];
    for (qsizetype at = it.text.indexOf(u'\n'); at >= 0; at = it.text.indexOf(u'\n', at + 1))
        out.push_back(ReportFonts::wholeText(spec, it.rect.width(), it.text.left(at)).height);
    return out;
}

// The lowest point within room where the band can be cut: no text cut through but between
// its lines, rules and boxes cut anywhere; 0 when there is none.
int Builder::cutAt(int room) const
{
    std::vector<int> candidates;
    for (const PageItem &it : m_band) {
        candidates.push_back(it.rect.y());
        candidates.push_back(it.rect.y() + it.rect.height());
        for (int c : textCuts(it))
            candidates.push_back(it.rect.y() + c);
    }
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    for (int y : candidates) {
        if (y > room || y <= 0)
            continue;
        const bool clear = std::all_of(m_band.cbegin(), m_band.cend(), [&](const PageItem &it) {
            const int top = it.rect.y(), bottom = top + it.rect.height();
            if (y <= top || y >= bottom || it.kind == PageItem::Line || it.kind == PageItem::Box ||
                (it.kind == PageItem::Text && it.text.isEmpty() && qAlpha(it.fill) == 0))
                return true;
            const std::vector<int> cuts = textCuts(it);
            return std::find(cuts.cbegin(), cuts.cend(), y - top) != cuts.cend();
        });
        if (clear)
            return y;
    }
    return 0;
}

// Cuts the band at a point cutAt chose: what lies above stays, what lies below is returned,
// moved up to start at 0.
std::vector<PageItem> Builder::cut(int at)
{
    std::vector<PageItem> above, below;
    for (PageItem &it : m_band) {
        const int top = it.rect.y(), bottom = top + it.rect.height();
        if (bottom <= at && !(it.rect.height() == 0 && top == at)) {
            above.push_back(std::move(it));
            continue;
        }
        if (top >= at) {
            it.rect.translate(0, -at);
            below.push_back(std::move(it));
            continue;
        }
        PageItem rest = it;
        it.rect.setHeight(at - top);
        rest.rect = QRect(it.rect.x(), 0, it.rect.width(), bottom - at);
        if (it.kind == PageItem::Text && !it.text.isEmpty()) {
            const std::vector<int> cuts = textCuts(it);
            qsizetype split = -1;
            for (size_t k = 0; k <= size_t(std::find(cuts.cbegin(), cuts.cend(), at - top) - cuts.cbegin()); ++k)
                split = it.text.indexOf(u'\n', split + 1);
            rest.text = it.text.mid(split + 1);
            it.text.truncate(split);
            rest.rect.setHeight(std::max(
                rest.rect.height(), ReportFonts::wholeText(m_out.fonts[it.font], it.rect.width(), rest.text).height));
        }
        above.push_back(std::move(it));
        below.push_back(std::move(rest));
    }
    m_band = std::move(above);
    return below;
}

void Builder::startPage(const Scope &scope)
{
    const size_t previous = m_out.pages.empty() ? 0 : m_out.pages.back().items.size();
    m_out.pages.emplace_back();
    m_page = &m_out.pages.back();
    m_page->items.reserve(previous + previous / 8);
    m_y = m_layout.top;
    m_bodyOnPage = false;
    if (m_out.pages.size() == 1) {
        m_scratch.clear();
        m_y += band(SectionKind::ReportHeader, scope, m_scratch);
        append(m_scratch, m_layout.top);
    }
    m_scratch.clear();
    const int h = band(SectionKind::PageHeader, scope, m_scratch);
    append(m_scratch, m_y);
    m_y += h;
}

void Builder::endPage(const Scope &scope)
{
    m_scratch.clear();
    band(SectionKind::PageFooter, scope, m_scratch);
    append(m_scratch, m_out.pageSize.height() - m_layout.bottom - m_layout.section(SectionKind::PageFooter).height);
}

PageList Builder::run()
{
    m_out.layout = m_layout.name;
    m_out.caption = m_layout.caption;
    m_out.maximized = m_layout.maximized;
    m_out.pageSize = sheetSize(m_layout);
    compile();
    m_bodyBottom = m_out.pageSize.height() - m_layout.bottom - m_layout.section(SectionKind::PageFooter).height;

    const int rowCount = m_rows ? m_rows->rowCount() : 0;
    Scope scope;
    if (rowCount > 0) {
        scope.row = 0;
        scope.group = grouped() && !m_rows->groups.empty() ? &m_rows->groups.front() : nullptr;
    }
    startPage(scope);
    if (grouped() && m_rows) {
        for (const Group &g : m_rows->groups) {
            scope = Scope{g.rows.front(), &g};
            place(SectionKind::GroupHeader, scope, firstLineHeight(scope));
            for (int r : g.rows) {
                scope.row = r;
                place(SectionKind::Detail, scope);
            }
            scope.row = g.rows.front();
            place(SectionKind::GroupFooter, scope);
        }
    } else {
        for (int r = 0; r < rowCount; ++r) {
            scope.row = r;
            place(SectionKind::Detail, scope);
        }
    }
    place(SectionKind::ReportFooter, scope);
    endPage(scope);

    const QString count = QString::number(m_out.pageCount());
    for (size_t p = 0; p < m_out.pages.size(); ++p)
        for (PageItem &it : m_out.pages[p].items) {
            if (it.has(PageItem::PageNumber))
                it.text = QString::number(p + 1);
            else if (it.has(PageItem::PageCount))
                it.text = count;
        }
    return std::move(m_out);
}

} // namespace

QSize sheetSize(const Layout &layout)
{
    if (layout.left + layout.width + layout.right > A4Short)
        return QSize(A4Long, A4Short);
    return QSize(A4Short, A4Long);
}

PageList layOut(const Layout &layout, const ResultSet *rows, const CommandDef *command, const RenderContext &context)
{
    return Builder(layout, rows, command, context).run();
}

} // namespace reports
