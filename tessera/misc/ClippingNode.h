#pragma once
// Draws its children only where its stencil node has drawn pixels (or, inverted, only where it has
// not). The stencil is drawn into one bit plane of the stencil buffer, one plane per clipping node
// on the current visit path, so clipping nodes nest up to the number of stencil bits. Without a
// stencil buffer clipping is off and the children are drawn as they are.
#include "tessera/base/Retained.h"
#include "tessera/scene/Node.h"

namespace tessera {

class ClippingNode : public Node {
public:
    ClippingNode();
    ~ClippingNode() override;

    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil) { _stencil = stencil; }
    // Below 1, the stencil counts only where its texture alpha is above the threshold.
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    // The stencil is no child: it is told of the life cycle here, so its actions run.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    void visit() override;

    // The stencil bits read when the first clipping node was initialised (-1 before).
    static int getStencilBits();

private:
    Retained<Node> _stencil;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

}  // namespace tessera
