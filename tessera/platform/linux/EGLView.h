#pragma once
// The engine's GL view over the platform view: its frame is the platform view's size in pixels.
#include "tessera/view/EGLViewProtocol.h"

namespace tessera {

class EGLView : public EGLViewProtocol {
public:
    // The single view, made on first use from the shared platform view's size.
    static EGLView* getInstance();

    // Takes the platform view out of its window.
    void end() override;
    bool isContextReady() override;
    void swapBuffers() override;
    // Shows (open) or hides the system keyboard by making the platform view first responder or
    // resigning it.
    void setTextInputKeyboardShown(bool open) override;
    virtual bool setContentScaleFactor(float contentScaleFactor);

private:
    EGLView();
};

}  // namespace tessera
