/*
 * Keeps named XML trees and turns copies of them into finished ones by filling "[x]" texts and
 * "_x_" elements. Trees enter through RegisterTemplate, which checks their placeholders, and are
 * handed out shared by GetTemplate or copied by TryGetTemplate. ApplyChanges walks a tree of
 * changes and passes them to DefineText, DefineElement and RemoveElement, which assert that
 * something was really replaced. CheckFullyInstantiated belongs after the last change. Two maps
 * hold the shared state: the registered templates, and the trees GetTemplate made from resources.
 */
#include "game/gui/templates/TemplateLib.h"

#include "game/app/frame/Application.h"
#include "game/app/resources/ResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/text/Text.h"
#include "game/app/text/TreeText.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/files/DataFolder.h"
#include "game/storage/xml/nodes/XmlComment.h"
#include "game/storage/xml/document/XmlDocument.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"

#include <map>
#include <sstream>

namespace {

using Templates = std::map<std::string, ObjectSmartPointer<XmlElement>>;

Templates& AllTemplates()
{
    // Built on the first call, so code that runs during the static initialisation of another
    // source file still finds a constructed map.
    static Templates templates;
    return templates;
}

Templates& TemplateCache()
{
    // Kept apart from the registered templates so that ClearTemplateCache can drop the trees made
    // from resources and leave the registered ones.
    static Templates cache;
    return cache;
}

const char* const NOT_FULLY_INSTANTIATED_FILE = "not-fully-instantiated.xml";
const char* const NOT_FULLY_INSTANTIATED = "the template is not fully instantiated - see [ and ] in ";
const char* const FRAME_ID = "[frameId]";

// Every bracketed part of a value: paired, '[' first, at least "[x]".
void CheckValueParameters(const std::string& value)
{
    std::string::size_type from = 0;
    for (;;) {
        std::string::size_type openPos = value.find('[', from);
        std::string::size_type closePos = value.find(']', from);
        if (openPos == std::string::npos && closePos == std::string::npos)
            return;
        ASSERT(openPos != std::string::npos);
        ASSERT(closePos != std::string::npos);
        ASSERT(openPos < closePos);
        // Repeats the assertions as a plain test, for when a failed ASSERT returns: substr with
        // openPos at npos would throw std::out_of_range.
        if (openPos == std::string::npos || closePos == std::string::npos || openPos > closePos)
            return;
        std::string param = value.substr(openPos, closePos - openPos + 1);
        ASSERT(param.length() >= 3);
        // Goes on behind the closing bracket. In "a[x]b[y]" the first round takes 1 to 3 and sets
        // from to 4, the second takes 5 to 7, and the third finds no bracket and returns.
        from = closePos + 1;
    }
}

void CheckFinishedAttribute(ObjectWeakPointer<XmlElement> xe, ObjectWeakPointer<XmlAttribute> attribute)
{
    std::string attrValue = attribute->GetValue();
    // The "template" of a <defineText> names a placeholder, so it keeps its brackets in a finished
    // tree. The first ']' must be the last character and the last '[' the first one, which allows
    // exactly one pair around the whole value.
    if (xe->NameRef() == "defineText" && attribute->GetName() == "template") {
        ASSERT(attrValue.find(']') == attrValue.length() - 1);
        ASSERT(attrValue.rfind('[') == 0);
        return;
    }
    // The last '[' and the first ']' are taken, so at most one placeholder can pass:
    // "[frameId][frameId]" gives 9 and 8 and fails the order test. "panel[frameId]" gives 5 and
    // 13, and the nine characters between them match FRAME_ID, the one placeholder that may
    // remain.
    std::string::size_type startPos = attrValue.rfind('[');
    std::string::size_type endPos = attrValue.find(']');
    if (startPos == std::string::npos && endPos == std::string::npos)
        return;
    ASSERT(startPos != std::string::npos && endPos != std::string::npos);
    ASSERT(startPos < endPos);
    if (startPos == std::string::npos || endPos == std::string::npos || startPos > endPos)
        return;
    ASSERT_TEXT(attrValue.substr(startPos, endPos - startPos + 1) == FRAME_ID,
                "attrValue.substr(startPos, endPos - startPos + 1) == \"[frameId]\"");
}

// Replaces (instance given) or removes every element named what below where;
// true when there was one.
bool ReplaceElements(ObjectWeakPointer<XmlElement> where, const std::string& what,
                     ObjectWeakPointer<XmlElement> instance)
{
    bool isChanged = false;
    // Only the descendants are compared with what; where itself stays even if it bears that name.
    ObjectWeakPointer<XmlNode> node = where->GetFirstChildNode();
    while (node != NULL) {
        // Taken before the node is unlinked or replaced, because afterwards it no longer leads to
        // its old siblings.
        ObjectWeakPointer<XmlNode> next = node->GetNextNode();
        XmlElement* element = node->AsElement();
        if (element != nullptr && element->NameRef() == what) {
            isChanged = true;
            // Each match gets its own copy of instance, since a node can stand in only one place.
            // The walk goes on with the next sibling and does not descend into the copy, so an
            // instance that contains an element named what cannot make it loop.
            if (instance != NULL)
                next = node->ReplaceWith(ObjectSmartPointer<XmlNode>(new XmlElement(instance)))->GetNextNode();
            else
                node->Unlink();
        } else if (element != nullptr) {
            // The recursive call stands left of the ||. The other way round, a match found earlier
            // would short-circuit it and leave the later subtrees unfilled.
            isChanged = ReplaceElements(ObjectWeakPointer<XmlElement>(element), what, instance) || isChanged;
        }
        node = next;
    }
    return isChanged;
}

// Gives a single string the same "div" of "line" shape as MakeTextTemplate, without the font
// attributes, so callers can read both alike.
ObjectSmartPointer<XmlElement> StringTemplate(const std::string& text)
{
    ObjectSmartPointer<XmlElement> div(new XmlElement("div"));
    ObjectSmartPointer<XmlElement> line(new XmlElement("line"));
    line->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlText(text)));
    div->AddChildNode(line);
    return div;
}

} // namespace

namespace TemplateLib {

// True for exactly one pair of brackets around the whole name, such as "[x]". A name without
// brackets is simply not a parameter, while a misplaced bracket, as in "a[x]" or "[[x]]", trips an
// assertion and gives false.
bool IsTextParameter(const std::string& name)
{
    std::string::size_type openPos = name.rfind('[');
    std::string::size_type closePos = name.find(']');
    if (openPos == std::string::npos && closePos == std::string::npos)
        return false;
    ASSERT(name.length() >= 3);
    ASSERT(openPos == 0);
    ASSERT(closePos == name.length() - 1);
    return name.length() >= 3 && openPos == 0 && closePos == name.length() - 1;
}

// An underscore at either end marks a name as a parameter, and the assertions then demand the full
// shape: "_a_" passes, "__a__" trips them. Ordinary element names must therefore neither begin nor
// end with an underscore.
bool IsElementParameter(const std::string& name)
{
    ASSERT(name.length() > 0);
    if (name.empty() || (name[0] != '_' && name[name.length() - 1] != '_'))
        return false;
    ASSERT(name.length() >= 3);
    if (name.length() < 3)
        return false;
    ASSERT(name[0] == '_');
    ASSERT(name[1] != '_');
    ASSERT(name[name.length() - 2] != '_');
    ASSERT(name[name.length() - 1] == '_');
    return true;
}

// The name must be new and free of brackets, and the placeholders are checked here, before the
// tree can be handed out or copied.
void RegisterTemplate(const std::string& templateName, ObjectSmartPointer<XmlElement> xml)
{
    Templates& _allTemplates = AllTemplates();
    ASSERT(_allTemplates.find(templateName) == _allTemplates.end());
    ASSERT(templateName.find('[') == std::string::npos);
    ASSERT(templateName.find(']') == std::string::npos);
    CheckParameters(xml);
    _allTemplates[templateName] = xml;
    // Templates can also be registered while there is no application, and then there is no load
    // screen to update.
    if (Core::appInstance != nullptr)
        Core::appInstance->UpdateLoadScreen();
}

void UnregisterTemplate(const std::string& templateName)
{
    Templates& _allTemplates = AllTemplates();
    auto i = _allTemplates.find(templateName);
    ASSERT(i != _allTemplates.end());
    // Tested again after the assertion because erasing end() is undefined behaviour.
    if (i != _allTemplates.end())
        _allTemplates.erase(i);
}

bool IsTemplateRegistered(const std::string& templateName) { return AllTemplates().count(templateName) != 0; }

// Looks among the registered templates first, then in the cache, then for a text resource and last
// for a string resource. A registered template therefore hides a resource of the same name, even
// one that is already cached.
ObjectWeakPointer<XmlElement> GetTemplate(const std::string& name)
{
    auto i = AllTemplates().find(name);
    if (i != AllTemplates().end()) {
        ASSERT(i->second != NULL);
        return i->second;
    }
    Templates& cache = TemplateCache();
    auto cached = cache.find(name);
    if (cached != cache.end())
        return cached->second;
    ObjectWeakPointer<Text> text = GetResourceManager().FindTextResource(name);
    ObjectSmartPointer<XmlElement> made =
        text != NULL ? MakeTextTemplate(*text.operator->()) : StringTemplate(GetStringResource(name));
    // The cache must own the new tree: the function returns a weak pointer, and the local smart
    // pointer is gone once it returns.
    cache[name] = made;
    return made;
}

// Searches in the same order as GetTemplate but goes past the cache, because a tree the caller may
// change must not be one that others share.
ObjectSmartPointer<XmlElement> TryGetTemplate(const std::string& name, bool reportIfMissing)
{
    auto i = AllTemplates().find(name);
    if (i != AllTemplates().end())
        return ObjectSmartPointer<XmlElement>(new XmlElement(i->second));
    ObjectWeakPointer<Text> text = GetResourceManager().FindTextResource(name);
    if (text != NULL)
        return MakeTextTemplate(*text.operator->());
    int notFound = 0;
    // GetString reports a missing name through notFound, so an existing but empty string still
    // becomes a template.
    std::string value = GetResourceManager().GetString(name, &notFound);
    if (notFound == 0)
        return StringTemplate(value);
    if (reportIfMissing)
        REPORT_ERROR("Template " + name + " not found");
    return ObjectSmartPointer<XmlElement>();
}

// Applies the attributes first and then the children in document order. An attribute title="Shop"
// fills "[title]", and DefineText asserts that this placeholder exists. Order matters: a
// <defineText> can fill a placeholder that an earlier <defineElement> brought in, while the
// attributes of the same element come too early for that.
void ApplyChanges(ObjectSmartPointer<XmlElement> where, ObjectWeakPointer<XmlElement> changes)
{
    if (changes == NULL)
        return;
    for (ObjectWeakPointer<XmlAttribute> a = changes->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute())
        DefineText(where, "[" + a->GetName() + "]", a->GetValue());
    for (ObjectWeakPointer<XmlElement> child = changes->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement()) {
        const std::string& kind = child->NameRef();
        if (kind == "defineText") {
            std::string what = child->GetStringAttribute("template");
            std::string value;
            // "instance" wins when both attributes are given.
            if (child->HasAttribute("instance"))
                value = child->GetStringAttribute("instance");
            else if (child->HasAttribute("instanceResourceName"))
                value = GetStringResource(child->GetStringAttribute("instanceResourceName"));
            else
                ASSERT_TEXT(false, "the <defineText> of \"" + what +
                                       "\" has neither \"instance\" nor \"instanceResourceName\"");
            DefineText(where, what, value);
        } else if (kind == "defineElement") {
            std::string what = child->GetStringAttribute("template");
            // Tested before the instance is looked up, so a removal needs none.
            if (child->GetBoolAttributeOrDef("remove", false)) {
                RemoveElement(where, what);
                continue;
            }
            // May be the shared tree from GetTemplate. That tree stays unchanged because
            // DefineElement inserts copies of it.
            ObjectWeakPointer<XmlElement> instance =
                child->HasAttribute("instanceTemplateName")
                    ? GetTemplate(child->GetStringAttribute("instanceTemplateName"))
                    : child->GetFirstChildElement();
            ObjectWeakPointer<XmlElement> xe = instance;
            ASSERT(xe != NULL);
            DefineElement(where, what, instance);
        } else if (kind == "changes") {
            // A nested <changes> works on the same tree, and its attributes are applied at this
            // point, after the siblings before it.
            ApplyChanges(where, child);
        } else {
            ASSERT_TEXT(false, "the <" + changes->NameRef() + "> holds the element <" + kind +
                                   ">, not <defineText>, <defineElement> or <changes>");
        }
    }
}

// The strict form: what must be a bracketed name and must occur in where. SubstituteText demands
// neither.
void DefineText(ObjectWeakPointer<XmlElement> where, const std::string& what, const std::string& value)
{
    ASSERT(where != NULL);
    ASSERT(IsTextParameter(what));
    // The leading :: picks the global function, which tells whether it replaced anything; the one
    // in this namespace returns nothing.
    bool isChanged = ::SubstituteText(where, what, value);
    ASSERT(isChanged);
}

void SubstituteText(ObjectWeakPointer<XmlElement> where, const std::string& what, const std::string& value)
{
    // Without the :: in the call below, this function would call itself without end.
    ASSERT(where != NULL);
    ::SubstituteText(where, what, value);
}

void DefineElement(ObjectWeakPointer<XmlElement> where, const std::string& what, ObjectWeakPointer<XmlElement> instance)
{
    ASSERT(where != NULL);
    ASSERT(IsElementParameter(what));
    CheckParameters(instance);
    // A null instance has to stop here, because ReplaceElements takes it as an order to remove the
    // elements.
    if (where == NULL || instance == NULL)
        return;
    bool isChanged = ReplaceElements(where, what, instance);
    ASSERT(isChanged);
}

void RemoveElement(ObjectWeakPointer<XmlElement> where, const std::string& what)
{
    ASSERT(where != NULL);
    ASSERT(IsElementParameter(what));
    if (where == NULL)
        return;
    bool isChanged = ReplaceElements(where, what, ObjectWeakPointer<XmlElement>());
    ASSERT(isChanged);
}

void CheckParameters(ObjectWeakPointer<XmlElement> xml)
{
    ObjectWeakPointer<XmlElement> xe = xml;
    ASSERT(xe != NULL);
    if (xe == NULL)
        return;
    // An element placeholder is replaced as a whole, so attributes or children on it would be
    // lost; it must have none.
    if (IsElementParameter(xe->NameRef())) {
        ASSERT(xe->GetFirstAttribute() == NULL);
        ASSERT(xe->GetFirstChildNode() == NULL);
        return;
    }
    for (ObjectWeakPointer<XmlAttribute> a = xe->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute())
        CheckValueParameters(a->GetValue());
    for (ObjectWeakPointer<XmlNode> node = xe->GetFirstChildNode(); node != NULL; node = node->GetNextNode()) {
        if (XmlElement* element = node->AsElement())
            CheckParameters(ObjectWeakPointer<XmlElement>(element));
        else if (node.IsKindOf<XmlText>())
            CheckValueParameters(node.DynamicCast<XmlText>()->GetText());
        else if (!node.IsKindOf<XmlComment>())
            ASSERT_TEXT(false, "false");
    }
}

// Returns nothing despite its name: a leftover placeholder shows only as a failed assertion, which
// CheckFullyInstantiated turns into a result.
void IsFullyInstantiated(ObjectWeakPointer<XmlElement> xml)
{
    std::string elementName = xml->NameRef();
    ASSERT(!IsElementParameter(elementName));
    for (ObjectWeakPointer<XmlAttribute> a = xml->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute())
        CheckFinishedAttribute(xml, a);
    for (ObjectWeakPointer<XmlNode> node = xml->GetFirstChildNode(); node != NULL; node = node->GetNextNode()) {
        if (XmlElement* element = node->AsElement()) {
            IsFullyInstantiated(ObjectWeakPointer<XmlElement>(element));
        } else if (node.IsKindOf<XmlText>()) {
            std::string textValue = node.DynamicCast<XmlText>()->GetText();
            // Stricter than for attributes: in a text even "[frameId]" counts as unfilled.
            ASSERT(textValue.find('[') == std::string::npos);
            ASSERT(textValue.find(']') == std::string::npos);
        } else if (!node.IsKindOf<XmlComment>()) {
            ASSERT_TEXT(false, "false");
        }
    }
}

void CheckFullyInstantiated(ObjectWeakPointer<XmlElement> xml)
{
    bool isFull = true;
    try {
        // Lives inside the try block, so it has ended before the report below is made.
        AssertionThrowScope scope;
        IsFullyInstantiated(xml);
    } catch (const AssertionFailedException&) {
        isFull = false;
    }
    if (isFull)
        return;
    // The document gets a copy, so xml stays with its owner.
    XmlDocument report(ObjectSmartPointer<XmlElement>(new XmlElement(xml)));
    report.Save(GetDataFolderPath() + NOT_FULLY_INSTANTIATED_FILE);
    REPORT_ERROR(NOT_FULLY_INSTANTIATED + std::string(NOT_FULLY_INSTANTIATED_FILE));
}

ObjectSmartPointer<XmlElement> MakeTextTemplate(const Text& resource)
{
    ObjectSmartPointer<XmlElement> div(new XmlElement("div"));
    const std::vector<TextLine>& lines = resource.GetLines();
    ResourceBuilders* metrics = GetResourceManager().GetBuilders();
    // The first line alone decides the font and scale of the whole block. Without lines, a font
    // name or the builders, both attributes are left out.
    if (!lines.empty() && !lines[0].font.empty() && metrics != nullptr) {
        div->SetAttribute("fontName", lines[0].font);
        int fontHeight = metrics->GetFontHeight(lines[0].font);
        std::ostringstream scale;
        // A first line of height 30 in a font of height 20 gives 1.5; a font height of 0 gives 1
        // instead of a division by zero.
        scale << (fontHeight > 0 ? float(lines[0].height) / float(fontHeight) : 1.0f);
        div->SetAttribute("heightScale", scale.str());
    }
    for (const TextLine& line : lines) {
        ObjectSmartPointer<XmlElement> lineXml(new XmlElement("line"));
        lineXml->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlText(line.text)));
        div->AddChildNode(lineXml);
    }
    return div;
}

// Weak pointers that GetTemplate returned for these trees must not be used afterwards; the next
// request builds the tree anew.
void ClearTemplateCache() { TemplateCache().clear(); }

} // namespace TemplateLib
