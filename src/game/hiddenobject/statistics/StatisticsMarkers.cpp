/*
 * Connects the dialog's two markers to the statistics object through messages. Neither marker
 * paints anything itself: being drawn, it sends a draw message, so the rows appear at that
 * marker's depth.
 */
#include "game/app/messages/MessageServer.h"
#include "game/hiddenobject/statistics/StatisticsInnerControl.h"
#include "game/hiddenobject/statistics/StatisticsOuterControl.h"
#include "game/hiddenobject/LevelRunKeys.h"
#include "game/hiddenobject/StatisticsReceivers.h"
#include "game/storage/store/PermanentStorage.h"

StatisticsInnerControl::StatisticsInnerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    Point at = GetScreenPos();
    // The place is stored at construction alone, so moving the marker later leaves these two
    // values unchanged.
    PermanentStorage::SetLocalInt(LevelRunKeys::STATISTICS_INNER_X, at.x);
    PermanentStorage::SetLocalInt(LevelRunKeys::STATISTICS_INNER_Y, at.y);
}

void StatisticsInnerControl::Draw()
{
    MessageServer::SendMessage(StatisticsReceivers::STATISTICS_NAME, StatisticsReceivers::DRAW_INNER);
}

void StatisticsOuterControl::Draw()
{
    MessageServer::SendMessage(StatisticsReceivers::STATISTICS_NAME, StatisticsReceivers::DRAW_OUTER);
}
