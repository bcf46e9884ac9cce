/*
 * Walks the rows in order; a finished row is erased mid-walk, so the loop goes on from the
 * iterator erase returns.
 */
#include "game/hiddenobject/statistics/StatRowLayer.h"

namespace Stat {

void RowLayer::Update(float dt)
{
    for (auto i = _rows.begin(); i != _rows.end();) {
        ObjectSmartPointer<Row> row = *i;
        row->Update(dt);
        if (row->IsFinished())
            i = _rows.erase(i);
        else
            ++i;
    }
}

void RowLayer::Draw()
{
    for (ObjectSmartPointer<Row>& row : _rows)
        row->Draw();
}

} // namespace Stat
