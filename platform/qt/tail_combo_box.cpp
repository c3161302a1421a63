#include "platform/qt/tail_combo_box.h"

#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace qd::qt {

namespace {

const QString CutMark = QStringLiteral("…");

// Blank pixels kept between the line and the edges of the box's text field.
constexpr int LinePadding = 4;

} // namespace

QString lineEndInRoom(const QString &line, const QFontMetrics &m, int room)
{
    if (m.horizontalAdvance(line) <= room)
        return line;
    // Whole parts first: from the first ":" on, then from each later one.
    for (qsizetype at = line.indexOf(QLatin1Char(':')); at >= 0; at = line.indexOf(QLatin1Char(':'), at + 1)) {
        const QString end = CutMark + line.mid(at + 1);
        if (m.horizontalAdvance(end) <= room)
            return end;
    }
    // The last part alone is too wide: as many of its last characters as fit.
    QString end;
    for (qsizetype i = line.size() - 1; i >= 0; --i) {
        if (line.at(i).isLowSurrogate() && i > 0)
            --i; // a character beyond the basic plane stays whole
        const QString longer = line.mid(i);
        if (m.horizontalAdvance(CutMark + longer) > room)
            break;
        end = longer;
    }
    return CutMark + end;
}

TailComboBox::TailComboBox(QWidget *parent) : QComboBox(parent) {}

int TailComboBox::lineRoom() const
{
    QStyleOptionComboBox option;
    QComboBox::initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return std::max(0, field.width() - LinePadding);
}

QString TailComboBox::shownLine() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return option.currentText;
}

void TailComboBox::initStyleOption(QStyleOptionComboBox *option) const
{
    QComboBox::initStyleOption(option);
    if (!isEditable())
        option->currentText = lineEndInRoom(option->currentText, fontMetrics(), lineRoom());
}

} // namespace qd::qt
