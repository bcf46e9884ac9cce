#include "game/app/MessageServer.h"
#include "game/hiddenobject/statistics/StatisticsInnerControl.h"
#include "game/hiddenobject/statistics/StatisticsOuterControl.h"
#include "game/storage/store/PermanentStorage.h"

StatisticsInnerControl::StatisticsInnerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    Point at = GetScreenPos();
    PermanentStorage::SetLocalInt("temp:StatisticsInnerPosX", at.x);
    PermanentStorage::SetLocalInt("temp:StatisticsInnerPosY", at.y);
}

void StatisticsInnerControl::Draw() { MessageServer::SendMessage("StatisticsControl", "DrawInner"); }

void StatisticsOuterControl::Draw() { MessageServer::SendMessage("StatisticsControl", "DrawOuter"); }
