#include "game/core/objects/Object.h"

#include "game/core/failure/Assert.h"

Object::Object() : _linkInfo(new LinkInfo()) {}

Object::Object(const Object&) : Object() {}

void Object::ReleaseUnusualLinkInfo()
{
    ASSERT(_linkInfo != NULL);
    if (_linkInfo == NULL)
        return;

    if (_linkInfo->_hardLinkCount != 0) {
        // Hard links still point at the record: it stays, marked as gone, so that
        // their releases stop at their own checks instead of deleting this object
        // a second time.
        _linkInfo->_hardLinkCount = -1;
        _linkInfo = NULL;
        ReportAssertionFailure(FailureReport{"Assertion failed", "_linkInfo->_hardLinkCount == 0", __FILE__, __LINE__});
        return;
    }
    ASSERT(_linkInfo->_weakLinkCount >= 0);
    LetGoOfLinkInfo();
}
