#include "draw/LinkLines.h"

#include "model/StopPoll.h"

#include <QColor>
#include <QLineF>
#include <QPen>

#include <cstddef>

namespace {

// Light enough to leave the nodes and the boundary marks the eye's first
// stop, dark enough that a lone line shows on white once antialiased.
const QColor LinkColour(200, 200, 200);

bool CanCross(const QLineF& line, const QRectF& visible)
{
    const QRectF bounds = QRectF(line.p1(), line.p2()).normalized();
    return bounds.right() >= visible.left() && bounds.left() <= visible.right() && bounds.bottom() >= visible.top() &&
           bounds.top() <= visible.bottom();
}

}  // namespace

void PaintLinks(QPainter& painter, const NetworkLinks& links, const NodeCentre& centre, const QRectF& visible,
                const WorkStop* stop)
{
    if (links.Empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(LinkColour, 1.0);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    StopPoll poll(stop);
    for (std::size_t k = 0; k < links.Links.size(); ++k) {
        poll.Check(static_cast<std::int64_t>(k));
        const auto [a, b] = links.Links[k];
        const QLineF line(centre(links.Nodes[static_cast<std::size_t>(a)]), centre(links.Nodes[static_cast<std::size_t>(b)]));
        if (CanCross(line, visible))
            painter.drawLine(line);
    }
    painter.restore();
}
