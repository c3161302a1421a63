// A combo box whose closed line, where the box is narrower than it, shows the end of the line
// behind a cut mark "…" rather than a line cut off under the arrow: whole parts of the line (the
// parts a ":" divides) are left out from its start, so that the last figures stand whole, and a
// last part still too wide loses its start. The open list shows every line whole.
#pragma once

#include <QComboBox>
#include <QFontMetrics>
#include <QString>

namespace qd::qt {

// The end of `line` that `room` pixels hold in `m`, as the closed box shows it: the line itself
// where it fits; else "…" and the last parts of the line that fit whole; else "…" and as many of
// the last characters as fit.
QString lineEndInRoom(const QString &line, const QFontMetrics &m, int room);

class TailComboBox : public QComboBox {
public:
    explicit TailComboBox(QWidget *parent = nullptr);

    // The pixels the closed box has for its line.
    int lineRoom() const;
    // The line as the closed box shows it now.
    QString shownLine() const;

protected:
    void initStyleOption(QStyleOptionComboBox *option) const override;
};

} // namespace qd::qt
