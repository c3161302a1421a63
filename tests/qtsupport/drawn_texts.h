// What a widget draws as text, read off its real painting: a paint device whose engine keeps
// every text item with the box it takes, in the painted widget's coordinates. A test renders a
// widget into it and asks which texts stand where, without reading pixels. A text is kept with
// its whole box also where the painter clips it: a box beyond its cell is a text shown cut.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace qd::testing {

struct DrawnText {
    QString text;
    QRectF box; // from the pen position: the advance wide, ascent and descent high
};

class DrawnTexts : public QPaintDevice {
public:
    // Paints `w` as it stands into the record, at the widget's own resolution.
    explicit DrawnTexts(QWidget &w) : m_size(w.size()), m_dpiX(w.logicalDpiX()), m_dpiY(w.logicalDpiY())
    {
        w.render(this, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    ~DrawnTexts() override
    {
        if (paintingActive())
            m_engine.end();
    }

    const std::vector<DrawnText> &texts() const { return m_engine.texts; }
    // The texts whose middle lies in `area`, joined left to right, and the box they take
    // together; an empty text where nothing is drawn there.
    DrawnText within(const QRect &area) const
    {
        std::vector<const DrawnText *> in;
        for (const DrawnText &t : m_engine.texts)
            if (area.contains(t.box.center().toPoint()))
                in.push_back(&t);
        std::sort(in.begin(), in.end(), [](const DrawnText *a, const DrawnText *b) { return a->box.left() < b->box.left(); });
        DrawnText joined;
        for (const DrawnText *t : in) {
            joined.text += t->text;
            joined.box = joined.box.isNull() ? t->box : joined.box.united(t->box);
        }
        return joined;
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / (10 * std::max(1, m_dpiX));
        case PdmHeightMM: return m_size.height() * 254 / (10 * std::max(1, m_dpiY));
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmPhysicalDpiX: return m_dpiX;
        case PdmDpiY: case PdmPhysicalDpiY: return m_dpiY;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & QPaintEngine::DirtyTransform)
                m_transform = state.transform();
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            texts.push_back({item.text(), m_transform.mapRect(box)});
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
        Type type() const override { return QPaintEngine::User; }

        std::vector<DrawnText> texts;

    private:
        QTransform m_transform;
    };

    mutable Engine m_engine;
    QSize m_size;
    int m_dpiX, m_dpiY;
};

} // namespace qd::testing
