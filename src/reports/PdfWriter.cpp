// The PDF export: the page walk draws on a cairo PDF surface, whose fonts are the
// files Qt shaped the texts with, so that the glyph ids and places carry over as they
// are. cairo subsets and embeds them, maps glyphs back to the text and compresses.

#include "reports/BoxedText.h"
#include "reports/PageCanvas.h"
#include "reports/PagePainter.h"
#include "reports/ReplacementFile.h"
#include "reports/ReportError.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPen>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <memory>
#include <vector>

namespace reports {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double PointsPerTwip = 1.0 / 20;

template <class T, void (*Free)(T *)> struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;

ReportError fontError(const QRawFont &raw)
{
    return ReportError(
        QStringLiteral("Huruf \"%1 %2\" tidak dapat dimuat untuk PDF.").arg(raw.familyName(), raw.styleName()));
}

// A face as a file FreeType opens, with the styles Qt made up for it.
struct FaceFile
{
    QByteArray path;
    int index = 0;
    int synthesize = 0; // cairo_ft_synthesize_t
};

QByteArray sfntTable(FT_Face face, FT_ULong tag)
{
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0)
        return {};
    QByteArray out(qsizetype(length), '\0');
    if (FT_Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte *>(out.data()), &length) != 0)
        return {};
    return out;
}

// How near a font file is to the face Qt shaped with: the same header table, else
// (a face without one, as Type 1) the same glyphs for the same letters; then the
// nearer style.
int likeness(FT_Face face, const QRawFont &raw, const QByteArray &head)
{
    int score = 0;
    if (!head.isEmpty()) {
        if (sfntTable(face, TTAG_head) != head)
            return -1;
        score = 1000;
    } else {
        if (face->units_per_EM != FT_UShort(raw.unitsPerEm()))
            return -1;
        const QString probe = QStringLiteral("AaHgWz019");
        const QList<quint32> glyphs = raw.glyphIndexesForString(probe);
        for (qsizetype i = 0; i < probe.size(); ++i)
            if (glyphs.value(i) != FT_Get_Char_Index(face, probe[i].unicode()))
                return -1;
        score = 500;
    }
    const bool bold = face->style_flags & FT_STYLE_FLAG_BOLD, italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
    score += (bold == (raw.weight() >= QFont::Bold)) * 2 + (italic == (raw.style() != QFont::StyleNormal));
    return score;
}

// The file of the face Qt shaped with, found among fontconfig's fonts of its family,
// and the styles Qt synthesised: bold where a bold weight was asked of a face that is
// not bold, a slant where italic was asked of an upright face.
FaceFile findFace(FT_Library library, const QRawFont &raw)
{
    std::unique_ptr<FcPattern, Deleter<FcPattern, FcPatternDestroy>> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(raw.familyName().toUtf8().constData()));
    std::unique_ptr<FcObjectSet, Deleter<FcObjectSet, FcObjectSetDestroy>> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr));
    std::unique_ptr<FcFontSet, Deleter<FcFontSet, FcFontSetDestroy>> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()));
    const QByteArray head = raw.fontTable("head");
    FaceFile best;
    int bestScore = -1;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        FT_Face face = nullptr;
        if (FT_New_Face(library, reinterpret_cast<const char *>(file), index, &face) != 0)
            continue;
        const int score = likeness(face, raw, head);
        if (score > bestScore) {
            bestScore = score;
            best.path = reinterpret_cast<const char *>(file);
            best.index = index;
            best.synthesize = 0;
            if (raw.weight() >= QFont::Bold && !(face->style_flags & FT_STYLE_FLAG_BOLD))
                best.synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
            if (raw.style() != QFont::StyleNormal && !(face->style_flags & FT_STYLE_FLAG_ITALIC))
                best.synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
        }
        FT_Done_Face(face);
    }
    if (bestScore < 0)
        throw fontError(raw);
    return best;
}

// cairo's fonts for Qt's: one font face per file and synthesis, one scaled font per
// face and size, looked up by the raw font of each run.
class Fonts
{
public:
    Fonts()
    {
        m_options = cairo_font_options_create();
        cairo_font_options_set_hint_style(m_options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(m_options, CAIRO_HINT_METRICS_OFF);
        cairo_matrix_init_scale(&m_ctm, PointsPerTwip, PointsPerTwip);
    }
    ~Fonts()
    {
        for (auto &s : m_sizes)
            cairo_scaled_font_destroy(s.font);
        for (auto &f : m_faces)
            cairo_font_face_destroy(f.face);
        cairo_font_options_destroy(m_options);
    }

    cairo_scaled_font_t *font(const QRawFont &raw)
    {
        if (m_last && raw == m_lastRaw)
            return m_last;
        cairo_scaled_font_t *found = nullptr;
        for (const auto &[known, scaled] : std::as_const(m_known))
            if (known == raw) {
                found = scaled;
                break;
            }
        if (!found) {
            found = scaledFont(face(raw), raw.pixelSize());
            if (m_known.size() >= 256) // engines come and go: keep the list short
                m_known.clear();
            m_known.append({raw, found});
        }
        m_lastRaw = raw;
        m_last = found;
        return found;
    }

private:
    struct Face
    {
        QByteArray key;
        cairo_font_face_t *face;
    };
    struct Size
    {
        cairo_font_face_t *face;
        qreal pixelSize;
        cairo_scaled_font_t *font;
    };

    // One library for the run: cairo keeps faces a while after their last use.
    static FT_Library library()
    {
        static FT_Library lib = [] {
            FT_Library l = nullptr;
            return FT_Init_FreeType(&l) == 0 ? l : nullptr;
        }();
        if (!lib)
            throw ReportError(QStringLiteral("FreeType tidak dapat dipakai untuk PDF."));
        return lib;
    }
    static void doneFace(void *face) { FT_Done_Face(static_cast<FT_Face>(face)); }

    cairo_font_face_t *face(const QRawFont &raw)
    {
        const QByteArray identity = raw.familyName().toUtf8() + '\0' + raw.styleName().toUtf8() + '\0' +
                                    QByteArray::number(raw.weight()) + '\0' + QByteArray::number(int(raw.style())) +
                                    '\0' + raw.fontTable("head");
        auto known = m_files.constFind(identity);
        const FaceFile file = known != m_files.cend() ? *known : *m_files.insert(identity, findFace(library(), raw));
        const QByteArray key = file.path + '\0' + QByteArray::number(file.index) + '\0' +
                               QByteArray::number(file.synthesize);
        for (const Face &f : m_faces)
            if (f.key == key)
                return f.face;
        FT_Face ft = nullptr;
        if (FT_New_Face(library(), file.path.constData(), file.index, &ft) != 0)
            throw fontError(raw);
        // The glyphs come from Qt, their text from the clusters: without a character
        // map, cairo writes every face as a CID font, whose widths are exact, where
        // its Latin fonts round them to a thousandth of the em and the text drifts.
        ft->charmap = nullptr;
        cairo_font_face_t *face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
        static cairo_user_data_key_t owner;
        if (cairo_font_face_set_user_data(face, &owner, ft, doneFace) !=
            CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            FT_Done_Face(ft);
            throw fontError(raw);
        }
        cairo_ft_font_face_set_synthesize(face, unsigned(file.synthesize));
        m_faces.push_back({key, face});
        return face;
    }

    cairo_scaled_font_t *scaledFont(cairo_font_face_t *face, qreal pixelSize)
    {
        for (const Size &s : m_sizes)
            if (s.face == face && s.pixelSize == pixelSize)
                return s.font;
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, pixelSize, pixelSize);
        cairo_scaled_font_t *font = cairo_scaled_font_create(face, &size, &m_ctm, m_options);
        if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
            cairo_scaled_font_destroy(font);
            throw ReportError(QStringLiteral("Huruf tidak dapat dipakai untuk PDF."));
        }
        m_sizes.push_back({face, pixelSize, font});
        return font;
    }

    cairo_font_options_t *m_options = nullptr;
    cairo_matrix_t m_ctm;
    QHash<QByteArray, FaceFile> m_files;
    std::vector<Face> m_faces;
    std::vector<Size> m_sizes;
    QList<QPair<QRawFont, cairo_scaled_font_t *>> m_known;
    QRawFont m_lastRaw;
    cairo_scaled_font_t *m_last = nullptr;
};

// Draws a page on a cairo context whose units are twips from the sheet's top left
// corner. The glyphs of consecutive one-line texts in one font go in one call.
class CairoCanvas final : public PageCanvas
{
public:
    CairoCanvas(cairo_t *cr, Fonts &fonts, cairo_surface_t *logo, Qt::LayoutDirection direction)
        : m_cr(cr), m_fonts(fonts), m_logo(logo), m_direction(direction)
    {
        const QPen pen(Qt::black, RuleWidth, Qt::DashDotDotLine);
        for (qreal d : pen.dashPattern())
            m_dashes.push_back(d * RuleWidth);
    }

    void fill(const QRect &r, QRgb colour) override
    {
        cairo_set_source_rgba(m_cr, qRed(colour) / 255.0, qGreen(colour) / 255.0, qBlue(colour) / 255.0,
                              qAlpha(colour) / 255.0);
        cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
        cairo_fill(m_cr);
    }
    void frame(const QRect &r) override
    {
        stroke(RuleWidth, false);
        cairo_rectangle(m_cr, r.x(), r.y(), r.width(), r.height());
        cairo_stroke(m_cr);
    }
    void line(const QPoint &from, const QPoint &to, LineStyle style) override
    {
        stroke(RuleWidth, style == LineStyle::DashDotDot);
        cairo_move_to(m_cr, from.x(), from.y());
        cairo_line_to(m_cr, to.x(), to.y());
        cairo_stroke(m_cr);
    }
    void logo(const QRect &r) override
    {
        cairo_save(m_cr);
        cairo_translate(m_cr, r.x(), r.y());
        cairo_scale(m_cr, double(r.width()) / cairo_image_surface_get_width(m_logo),
                    double(r.height()) / cairo_image_surface_get_height(m_logo));
        cairo_set_source_surface(m_cr, m_logo, 0, 0);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }
    void glyphs(const TextRun &run, const QPointF &origin) override;
    void text(const PageItem &it, const QFont &font) override;
    void flush() override;

private:
    void stroke(qreal width, bool dashed)
    {
        cairo_set_source_rgb(m_cr, 0, 0, 0);
        cairo_set_line_width(m_cr, width);
        cairo_set_dash(m_cr, dashed ? m_dashes.data() : nullptr, dashed ? int(m_dashes.size()) : 0, 0);
    }

    cairo_t *m_cr;
    Fonts &m_fonts;
    cairo_surface_t *m_logo;
    Qt::LayoutDirection m_direction;
    std::vector<double> m_dashes;
    // Held back until flush(): glyphs, their text and clusters, all in one font.
    cairo_scaled_font_t *m_font = nullptr;
    std::vector<cairo_glyph_t> m_glyphs;
    QByteArray m_utf8;
    std::vector<cairo_text_cluster_t> m_clusters;
    bool m_backward = false;
};

void CairoCanvas::glyphs(const TextRun &run, const QPointF &origin)
{
    const QList<quint32> indexes = run.glyphs.glyphIndexes();
    if (indexes.isEmpty())
        return;
    cairo_scaled_font_t *font = m_fonts.font(run.glyphs.rawFont());
    const bool backward = run.glyphs.isRightToLeft() && !run.clusters.isEmpty();
    if (font != m_font || backward || m_backward)
        flush();
    m_font = font;
    m_backward = backward;
    const QList<QPointF> positions = run.glyphs.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i)
        m_glyphs.push_back({indexes[i], origin.x() + positions[i].x(), origin.y() + positions[i].y()});
    if (run.clusters.isEmpty()) { // a glyph per character
        for (QChar c : run.text) {
            const qsizetype before = m_utf8.size();
            m_utf8 += QString(c).toUtf8();
            m_clusters.push_back({int(m_utf8.size() - before), 1});
        }
        return;
    }
    int at = 0;
    for (const auto &[chars, count] : run.clusters) {
        const QByteArray bytes = run.text.mid(at, chars).toUtf8();
        at += chars;
        m_utf8 += bytes;
        m_clusters.push_back({int(bytes.size()), count});
    }
}

void CairoCanvas::flush()
{
    if (m_glyphs.empty())
        return;
    cairo_set_source_rgb(m_cr, 0, 0, 0);
    cairo_set_scaled_font(m_cr, m_font);
    cairo_show_text_glyphs(m_cr, m_utf8.constData(), int(m_utf8.size()), m_glyphs.data(), int(m_glyphs.size()),
                           m_clusters.data(), int(m_clusters.size()),
                           m_backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t(0));
    m_glyphs.clear();
    m_utf8.clear();
    m_clusters.clear();
    m_backward = false;
}

void CairoCanvas::text(const PageItem &it, const QFont &font)
{
    const BoxedText boxed =
        BoxedText::layOut(font, QRectF(it.rect), it.align, it.has(PageItem::Wrap), it.text, m_direction);
    if (boxed.clipped) {
        cairo_save(m_cr);
        cairo_rectangle(m_cr, it.rect.x(), it.rect.y(), it.rect.width(), it.rect.height());
        cairo_clip(m_cr);
    }
    for (const TextRun &run : boxed.runs)
        glyphs(run, QPointF(0, 0));
    flush();
    for (const QLineF &l : boxed.underlines) {
        stroke(boxed.underlineWidth, false);
        cairo_move_to(m_cr, l.x1(), l.y1());
        cairo_line_to(m_cr, l.x2(), l.y2());
        cairo_stroke(m_cr);
    }
    if (boxed.clipped)
        cairo_restore(m_cr);
}

cairo_status_t toFile(void *file, const unsigned char *data, unsigned int length)
{
    return static_cast<ReplacementFile *>(file)->write(reinterpret_cast<const char *>(data), length)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace

void writePdf(const PageList &pages, const QString &path, const std::function<void(int)> &pageDone)
{
    ReplacementFile file(path);
    const QRect sheet = QPageLayout(QPageSize(QSizeF(pages.pageSize) / TwipsPerInch, QPageSize::Inch),
                                    QPageLayout::Portrait, QMarginsF())
                            .fullRectPoints();
    const auto check = [&](cairo_status_t status) {
        if (status == CAIRO_STATUS_WRITE_ERROR)
            file.fail();
        if (status != CAIRO_STATUS_SUCCESS)
            throw ReportError(QStringLiteral("Berkas \"%1\" tidak dapat ditulis: %2")
                                  .arg(path, QString::fromUtf8(cairo_status_to_string(status))));
    };
    const QImage image = logo().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const Surface logoSurface(cairo_image_surface_create_for_data(const_cast<uchar *>(image.constBits()),
                                                                  CAIRO_FORMAT_ARGB32, image.width(), image.height(),
                                                                  int(image.bytesPerLine())));
    const Surface surface(cairo_pdf_surface_create_for_stream(toFile, &file, sheet.width(), sheet.height()));
    check(cairo_surface_status(surface.get()));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, pages.caption.toUtf8().constData());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Tirasol");
    {
        Fonts fonts;
        const Context cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), PointsPerTwip, PointsPerTwip);
        // Flat caps and bevelled joins, as the painter's pens have them.
        cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_BEVEL);
        CairoCanvas canvas(cr.get(), fonts, logoSurface.get(), QGuiApplication::layoutDirection());
        PageWalker walker(pages, PageWalker::reportFonts(pages), QGuiApplication::layoutDirection());
        for (int i = 0; i < pages.pageCount(); ++i) {
            walker.walk(i, canvas);
            cairo_show_page(cr.get());
            check(cairo_status(cr.get()));
            if (pageDone)
                pageDone(i + 1);
        }
    }
    // A report without pages still gets a blank sheet, as a printer would give.
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()));
    file.commit();
}

} // namespace reports
