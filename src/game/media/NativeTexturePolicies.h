#pragma once
// The three small state policies a native texture is assembled from: filtering,
// addressing (with the check of texture coordinates) and the colour operation.
// Each sets its states on texture stage 0 of the device it was made for; they
// hold the render device's device pointer by reference, so a device made or
// reset later is the one they reach.
#include "game/core/Interface.h"

namespace d3d8 {
class IDirect3DDevice8;
}

class NativeTexturePolicy : public virtual Interface {
public:
    explicit NativeTexturePolicy(d3d8::IDirect3DDevice8*& device) : _device(device) {}

protected:
    void SetState(int type, unsigned long value);

    d3d8::IDirect3DDevice8*& _device;
};

class NativeTextureFilter : public NativeTexturePolicy {
public:
    using NativeTexturePolicy::NativeTexturePolicy;
    virtual void Apply() = 0;
};

class NativeTexturePointFilter : public NativeTextureFilter {
public:
    using NativeTextureFilter::NativeTextureFilter;
    void Apply() override;
};

class NativeTextureLinearFilter : public NativeTextureFilter {
public:
    using NativeTextureFilter::NativeTextureFilter;
    void Apply() override;
};

class NativeTextureAddress : public NativeTexturePolicy {
public:
    using NativeTexturePolicy::NativeTexturePolicy;
    virtual void Apply() = 0;
    virtual void CheckCoordinates(float u, float v) = 0;
};

class NativeTextureWrapAddress : public NativeTextureAddress {
public:
    using NativeTextureAddress::NativeTextureAddress;
    void Apply() override;
    void CheckCoordinates(float u, float v) override;
};

// Coordinates may pass 1 by a little: a texel centre of the last column of a
// 2048-wide picture still counts as inside.
class NativeTextureClampAddress : public NativeTextureAddress {
public:
    using NativeTextureAddress::NativeTextureAddress;
    void Apply() override;
    void CheckCoordinates(float u, float v) override;
};

class NativeTextureColorOp : public NativeTexturePolicy {
public:
    using NativeTexturePolicy::NativeTexturePolicy;
    virtual void Apply() = 0;
};

class NativeTextureModulateColorOp : public NativeTextureColorOp {
public:
    using NativeTextureColorOp::NativeTextureColorOp;
    void Apply() override;
};

class NativeTextureAddColorOp : public NativeTextureColorOp {
public:
    using NativeTextureColorOp::NativeTextureColorOp;
    void Apply() override;
};

// Alpha comes from the vertex colour alone.
class NativeTextureNoAlphaColorOp : public NativeTextureColorOp {
public:
    using NativeTextureColorOp::NativeTextureColorOp;
    void Apply() override;
};
