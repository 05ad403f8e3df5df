/*
 * Runs a page curl on one of the two scenes, over a grid matched to the shape of the window.
 * Forwards, the outgoing scene curls away; backwards, the incoming scene plays the same curl in
 * reverse. The flag set at initialisation decides the draw order, the direction of the curl and
 * which scene runs it.
 */
#include "tessera/transitions/TransitionPageTurn.h"

#include "tessera/actions/CallFunc.h"
#include "tessera/actions/ReverseTime.h"
#include "tessera/actions/Sequence.h"
#include "tessera/actions/Show.h"
#include "tessera/actions/grid/PageTurn3D.h"
#include "tessera/actions/grid/StopGrid.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"

namespace tessera {

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
    return makeAutoreleased<TransitionPageTurn>(&TransitionPageTurn::initWithDuration, duration, scene, backwards);
}

bool TransitionPageTurn::initWithDuration(float duration, Scene* scene, bool backwards) {
    _back = backwards;
    return TransitionScene::initWithDuration(duration, scene);
}

void TransitionPageTurn::sceneOrder() { _isInSceneOnTop = _back; }

ActionInterval* TransitionPageTurn::actionWithSize(const Size& size) {
    ActionInterval* curl = PageTurn3D::create(_duration, size);
    if (_back) return ReverseTime::create(curl);
    return curl;
}

void TransitionPageTurn::onEnter() {
    TransitionScene::onEnter();
    const Size win = Director::getInstance()->getWinSize();
    // The longer side gets 16 cells and the shorter 12; a square window takes 12 by 16.
    const Size grid = win.width > win.height ? Size(16, 12) : Size(12, 16);
    ActionInterval* page = actionWithSize(grid);
    CallFunc* finish = CallFunc::create(this, callfunc_selector(TransitionScene::finish));
    if (!_back) {
        _outScene->runAction(Sequence::create(page, finish, StopGrid::create(), nullptr));
    } else {
        // The incoming scene is on top here, so it stays hidden until its sequence starts;
        // otherwise it could cover the outgoing scene, flat, before the curl is applied.
        _inScene->setVisible(false);
        _inScene->runAction(Sequence::create(Show::create(), page, finish, StopGrid::create(), nullptr));
    }
}

}  // namespace tessera
