#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/hiddenobject/statistics/StatRow.h"

#include <list>

namespace Stat {

// Rows drawn together, first to last, so that later rows lie on top; a row
// that reports itself finished after an update leaves the layer.
class RowLayer {
public:
    void Add(ObjectSmartPointer<Row> row) { _rows.push_back(row); }
    void Clear() { _rows.clear(); }
    void Update(float dt);
    void Draw();
    std::size_t Count() const { return _rows.size(); }
    const std::list<ObjectSmartPointer<Row>>& GetRows() const { return _rows; }

private:
    std::list<ObjectSmartPointer<Row>> _rows;
};

} // namespace Stat
