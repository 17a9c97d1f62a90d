/*
 * Builds the cover page as a flat list of positioned elements in twips: a title, a rule and three
 * boxes with their labels and values, filled from CoverPageContent. label and shape fill one
 * PageElement each and leave the remaining fields at their defaults. elements lists them in
 * drawing order, then switches shrinking and visibility on by element name.
 */
#include "print/CoverPageLayout.h"

#include "print/CoverPageContent.h"

namespace {

// Text element; the font family, the single-line flag and visibility keep the PageElement
// defaults.
PageElement label(const char *name, double left, double top, double width, double height, double pt,
    const QString &text, bool bold = false, bool right = false)
{
    PageElement e;
    e.kind = PageElement::Kind::Label;
    e.name = QLatin1String(name);
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    e.fontPt = pt;
    e.bold = bold;
    e.alignRight = right;
    e.text = text;
    return e;
}

// Rectangle only: it has no text, and its font fields stay at their defaults.
PageElement shape(const char *name, double left, double top, double width, double height)
{
    PageElement e;
    e.kind = PageElement::Kind::Rectangle;
    e.name = QLatin1String(name);
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    return e;
}

} // namespace

QList<PageElement> CoverPageLayout::elements(const CoverPageContent &c)
{
    // Named flags, so the trailing arguments of label read as what they switch.
    const bool bold = true;
    const bool right = true;
    QList<PageElement> list;
    // Bold title on the left; the creation line is right-aligned in a box ending at 4350 + 5295 =
    // 9645, the right edge of the boxes.
    list << label("Label1", 990, 360, 4335, 615, 26.25, QStringLiteral("Rutavo"), bold)
         << label("createdWith", 4350, 675, 5295, 255, 8.25, c.createdWith, false, right);
    // Height 0 makes a horizontal rule from x 990 to 9630 at y 915, under the title and the
    // creation line.
    PageElement line;
    line.kind = PageElement::Kind::Line;
    line.name = QStringLiteral("Line1");
    line.left = 990;
    line.top = 915;
    line.width = 9630 - 990;
    line.height = 0;
    list << line;
    // Boxes stack with a 30-twip gap: Shape1 spans 1275 to 3570, Shape2 3600 to 5895 and Shape3
    // 5925 to 8985. Each row of labels steps 360 twips down and must end above its box's bottom;
    // the telefon row, for example, ends at 3195 + 255 = 3450. kmEndLabel and lblKmG right-align
    // into 7725, next to their values starting at 7800.
    list << label("dateNow", 990, 960, 2655, 255, 9.75, c.dateNow)
         << label("printFromDateToDate", 5280, 960, 4335, 375, 9.75, c.printFromDateToDate, false,
                right)
         << shape("Shape1", 990, 1275, 8655, 2295)
         << label("Label3", 1110, 1395, 2295, 375, 12, QStringLiteral("Rutavof\u00FChrer:"), bold)
         << label("Label9", 1350, 1755, 795, 255, 9.75, QStringLiteral("Firma:"))
         << label("company", 3390, 1755, 6105, 255, 9.75, c.company)
         << label("Label10", 1350, 2115, 795, 255, 9.75, QStringLiteral("Name:"))
         << label("derName", 3390, 2115, 6105, 255, 9.75, c.derName)
         << label("Label11", 1350, 2475, 795, 255, 9.75, QStringLiteral("Ort:"))
         << label("city", 3390, 2475, 6105, 255, 9.75, c.city)
         << label("Label12", 1350, 2835, 795, 255, 9.75, QStringLiteral("Land:"))
         << label("country", 3390, 2835, 6105, 255, 9.75, c.country)
         << label("Label13", 1350, 3195, 795, 255, 9.75, QStringLiteral("Telefon:"))
         << label("telefon", 3390, 3195, 6105, 255, 9.75, c.telefon)
         << shape("Shape2", 990, 3600, 8655, 2295)
         << label("Label4", 1110, 3675, 1935, 375, 12, QStringLiteral("Fahrzeugdaten:"), bold)
         << label("Label18", 1230, 4035, 2085, 255, 9.75, QStringLiteral("Amtl. Kennzeichen:"))
         << label("kennzeichen", 3390, 4035, 6105, 255, 9.75, c.kennzeichen)
         << label("Label19", 1230, 4395, 2085, 255, 9.75, QStringLiteral("Datum der Zulassung:"))
         << label("zuldatum", 3390, 4395, 6105, 255, 9.75, c.zuldatum)
         << label(
                "Label20", 1230, 4755, 2085, 255, 9.75, QStringLiteral("Ausstellungsbeh\u00F6rde:"))
         << label("behoerde", 3390, 4755, 6105, 255, 9.75, c.behoerde)
         << label("Label21", 1230, 5115, 2085, 255, 9.75, QStringLiteral("Datum der Ausstellung:"))
         << label("ausstelldat", 3390, 5115, 6105, 255, 9.75, c.ausstelldat)
         << label("Label2", 1230, 5475, 2085, 255, 9.75, QStringLiteral("Kilometerstand Beginn:"))
         << label("kmBeginn", 3390, 5475, 2025, 255, 9.75, c.kmBeginn)
         << label("kmEndLabel", 5640, 5475, 2085, 255, 9.75, c.kmEndLabel, false, right)
         << label("kmEndValue", 7800, 5475, 1665, 255, 9.75, c.kmEndValue)
         << shape("Shape3", 990, 5925, 8655, 3060)
         << label("Label5", 1110, 6075, 1935, 375, 12, QStringLiteral("Information:"), bold)
         << label("lblKmP", 1200, 6480, 2085, 255, 9.75, QStringLiteral("Summe km privat:"))
         << label("kmP", 3360, 6480, 1905, 255, 9.75, c.kmP)
         << label("lblKmG", 5040, 6480, 2685, 255, 9.75,
                QStringLiteral("Summe km gesch\u00E4ftlich:"), false, right)
         << label("kmG", 7800, 6480, 1425, 255, 9.75, c.kmG)
         << label("erklaerung", 1200, 6840, 8265, 1095, 8.25, c.erklaerung)
         << label("Label6", 1200, 7920, 8325, 255, 8.25,
                QStringLiteral("Die folgende \u00DCbersicht gibt die detaillierte Auflistung der "
                               "einzelnen Fahrten wieder."))
         << label("LabelPAndG", 1200, 8160, 8325, 255, 8.25,
                QStringLiteral(
                    "In der zweiten Spalte sind die Fahrten mit einem 'P' f\u00FCr private "
                    "und einem 'G' f\u00FCr gesch\u00E4ftliche Fahrten angegeben."));
    // Figures of any size keep every digit.
    for (PageElement &e : list)
        if (e.name == u"kmBeginn" || e.name == u"kmEndValue" || e.name == u"kmP"
            || e.name == u"kmG")
            e.shrinkToFit = true;
    // The shrink loop above matches by name, so renaming one of the four figure labels silently
    // drops its shrinking, and the elements appended after the loop are never looked at. This note
    // ends at 8400 + 495 = 8895, inside Shape3.
    PageElement deleted = label("lblDeletedFahrten", 1200, 8400, 8325, 495, 8.25,
        QStringLiteral(
            "Um die Nachvollziehbarkeit der \u00C4nderungshistorie zu gew\u00E4hrleisten, "
            "werden gel\u00F6schte Fahrten in der Auflistung auch aufgef\u00FChrt. Sie sind "
            "durchgestrichen dargestellt, falls vorhanden."));
    // Hidden rather than left out, so the list holds the same elements in every mode.
    deleted.visible = c.showDeletedNote;
    list << deleted;
    // Below the last box, where the page is empty.
    // Two lines: the fingerprint may carry the note on trips that were not saved.
    PageElement fingerprint = label("fingerprint", 990, 9180, 8655, 510, 8.25, c.fingerprint);
    // An empty fingerprint hides the line at 9180, which lies below Shape3's bottom at 8985.
    fingerprint.visible = !c.fingerprint.isEmpty();
    list << fingerprint;
    return list;
}
