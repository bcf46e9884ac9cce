#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/media/textures/TextureWindow.h"

#include <map>
#include <set>
#include <string>

// The one picture interface: every control, frame, mesh and effect that shows a
// picture draws it through these operations. A texture is drawable between Load
// and Unload; when those happen is the business of its kind (its upload policy),
// driven by the uses that UsingPointer<Texture> counts.
class Texture : public virtual Interface {
public:
    virtual void AddReference() = 0;
    virtual void RemoveReference() = 0;
    virtual void Load() = 0;
    virtual void Unload() = 0;

    // (0, 0, width, height) of the picture.
    virtual Rect GetRect() = 0;
    // Where the real picture lies inside a texture with a transparent border;
    // no other texture has one.
    virtual Rect GetInnerRect();

    // tN are the picture coordinates of corner pN.
    virtual void DrawTriangle(FPoint p1, FPoint p2, FPoint p3, FPoint t1, FPoint t2, FPoint t3) = 0;
    virtual void DrawQuadColored(FPoint p1, Color c1, FPoint p2, Color c2, FPoint p3, Color c3, FPoint p4, Color c4,
                                 const TextureWindow& window) = 0;
    virtual void DrawQuad(FPoint p1, FPoint p2, FPoint p3, FPoint p4, const TextureWindow& window) = 0;
    // The target's left x, right x, first y and second y.
    virtual void DrawRectF(float xStart, float xEnd, float yStart, float yEnd, const TextureWindow& window) = 0;
    virtual void DrawPart(const Rect& rect, const TextureWindow& window) = 0;
    virtual void DrawAtF(float x, float y) = 0;
    virtual void Draw(int x, int y) = 0;
    // Silhouettes take the colour from the vertices and only the alpha from the picture.
    virtual void DrawPartSilhouette(const Rect& rect, const TextureWindow& window) = 0;
    virtual void DrawSilhouette(int x, int y) = 0;
    // For a caller's own geometry.
    virtual void Bind() = 0;
    virtual void BindSilhouette() = 0;
    virtual void Unbind() = 0;

    // A point outside the picture is neither opaque nor transparent.
    virtual bool IsOpaquePixel(int x, int y) = 0;
    virtual bool IsTransparentPixel(int x, int y) = 0;

    // Named groups of "manual" textures, uploaded and released as a whole by scripts.
    void AddToGroup(const std::string& groupName);
    void RemoveFromGroup(const std::string& groupName);
    static void UploadTextureGroup(const std::string& groupName);
    static void ReleaseTextureGroup(const std::string& groupName);
    // Releases every group still uploaded (at shutdown, before the textures go).
    static void ReleaseAllTextureGroups();

private:
    // Members are weak links: a group never keeps a texture alive.
    using MemberSet = std::set<ObjectWeakPointer<Texture>>;
    static std::map<std::string, MemberSet>& GroupMembers();
    static std::set<std::string>& LoadedGroups();
};
