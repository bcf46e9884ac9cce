/*
 * Builds one texture per frame from a single description that holds a placeholder for the frame
 * number. The constructor first computes and checks all the ids and finds the longest, then makes
 * a fresh copy of the description for each frame, writes the padded id into its attributes and
 * texts, and passes the copy to the texture factory. The frames land in the inherited array, which
 * the base class manages from then on.
 */
#include "game/media/animations/TextureSetAnimation.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/media/textures/Texture.h"
#include "game/media/textures/TextureFactory.h"
#include "game/storage/xml/nodes/XmlAttribute.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"

#include <algorithm>
#include <vector>

namespace {

const char* const FRAME_ID = "[frameId]";

// The search resumes after the inserted value, so a value that itself contains the searched text
// is not replaced again and the loop ends. isChanged is only ever set to true, which lets callers
// gather the result of several calls in one flag.
void ReplaceAll(std::string& text, const std::string& what, const std::string& value, bool& isChanged)
{
    for (std::string::size_type at = text.find(what); at != std::string::npos;
         at = text.find(what, at + value.length())) {
        text.replace(at, what.length(), value);
        isChanged = true;
    }
}

void ReplaceInTree(ObjectWeakPointer<XmlElement> where, const std::string& what, const std::string& value,
                   bool& isChanged)
{
    // Attribute values are set once: changed ones are replaced by new attributes.
    std::vector<std::pair<std::string, std::string>> changedAttributes;
    // The changes are collected here and applied in a second loop, so the attribute list is not
    // altered while it is being walked.
    for (ObjectWeakPointer<XmlAttribute> a = where->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute()) {
        std::string text = a->GetValue();
        bool changed = false;
        ReplaceAll(text, what, value, changed);
        if (changed)
            changedAttributes.emplace_back(a->GetName(), text);
    }
    for (const auto& attribute : changedAttributes) {
        where->ReplaceAttribute(attribute.first, attribute.second);
        isChanged = true;
    }
    for (ObjectWeakPointer<XmlNode> n = where->GetFirstChildNode(); n != NULL; n = n->GetNextNode()) {
        if (n.IsKindOf<XmlElement>()) {
            ReplaceInTree(n.DynamicCast<XmlElement>(), what, value, isChanged);
        } else if (n.IsKindOf<XmlText>()) {
            std::string text = n.DynamicCast<XmlText>()->GetText();
            bool changed = false;
            ReplaceAll(text, what, value, changed);
            if (changed) {
                // The walk goes on from the node that ReplaceWith returns, because the old text
                // node has left the tree and can no longer lead to the next sibling.
                n = n->ReplaceWith(ObjectSmartPointer<XmlNode>(new XmlText(text)));
                isChanged = true;
            }
        }
    }
}

// The text parameter's value everywhere in the tree; a tree without the
// parameter is a description that names no frame.
void DefineText(ObjectWeakPointer<XmlElement> where, const std::string& what, const std::string& value)
{
    ASSERT(where != NULL);
    if (where == NULL)
        return;
    // One flag serves the whole tree: a single replacement at any depth is enough to pass the
    // check below.
    bool isChanged = false;
    ReplaceInTree(where, what, value, isChanged);
    ASSERT_TEXT(isChanged, "the <texture> has no \"" + what + "\" for the frame number");
}

// The element named by its id, for the refusals of a list of many animations.
std::string Described(ObjectWeakPointer<XmlElement> xe)
{
    std::string id = xe->GetStringAttributeOrDef("id", "");
    return "the <TextureSetAnimation" + (id.empty() ? std::string() : " id=\"" + id + "\"") + "> element";
}

} // namespace

TextureSetAnimation::TextureSetAnimation(ObjectWeakPointer<XmlElement> xe)
{
    // Set up before the attributes are read, so that failures in the rest of the constructor can
    // be reported with the element they belong to.
    FailureContext context(Described(xe));
    int start = xe->GetIntAttribute("start");
    int step = xe->GetIntAttribute("step");
    int count = xe->GetIntAttribute("count");
    ASSERT(start >= 0);
    ASSERT(step != 0);
    ASSERT(count > 0);
    if (start < 0 || step == 0 || count <= 0)
        return;
    // Ids are computed wide, so that a long run of frames cannot wrap around.
    std::vector<std::string> frameIds;
    std::string::size_type len = 0;
    // All ids are needed before any can be padded, as the longest sets the width: start 8, step 1
    // and count 3 give 8, 9, 10 and so "08", "09", "10".
    for (int k = 0; k < count; ++k) {
        long long id = static_cast<long long>(start) + static_cast<long long>(k) * step;
        // A negative step may count down as far as zero: start 4, step -2 and count 3 give 4, 2,
        // 0, while a count of 4 fails at -2.
        bool valid = id >= 0;
        ASSERT_TEXT(valid, "frameId >= 0");
        if (!valid)
            return;
        frameIds.push_back(std::to_string(id));
        len = std::max(len, frameIds.back().length());
    }
    ASSERT(len > 0);
    ObjectWeakPointer<XmlElement> texture = xe->GetFirstChildElement("texture");
    ASSERT_TEXT(texture != NULL, "no <texture> child");
    if (texture == NULL)
        return;
    // Reached only when every id is valid, so a refused description leaves the animation without
    // frames.
    _textures.Resize(count);
    for (int k = 0; k < count; ++k) {
        std::string frameId = std::string(len - frameIds[k].length(), '0') + frameIds[k];
        ASSERT(frameId.length() == len);
        // Each frame needs its own copy, because the replacement uses up the placeholder; the
        // original keeps it for the next frame.
        ObjectSmartPointer<XmlElement> copy(new XmlElement(texture));
        DefineText(copy, FRAME_ID, frameId);
        _textures[k] = TextureFactory(copy);
    }
}
