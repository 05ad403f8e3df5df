// The bundle's first script: the demo screen, built through cc.* alone. A gradient background,
// three gems and a spinner from the sprite sheet in one batch node, a label of each kind (system
// font, bitmap font, character map), a menu whose item the script answers, a spinner turning for
// ever and an update that moves a gem and counts the frames. When the platform's settings are
// given (scripts/platform-servers.sh writes a config file with them), a second menu signs in,
// buys and opens the account centre through the user and payment plugin "UserTarvo", and a line
// shows what its listener heard.
// An update package brings its own "vrg-jsb.js", found first through the update folder.
var vrg = vrg || {};
vrg.origin = "bundle";
vrg.root = new cc.Node();
vrg.root.setTag(2013);
log("vrg-jsb.js started (" + vrg.origin + "), node tag " + vrg.root.getTag());

vrg.buildDemo = function () {
    var director = cc.Director.getInstance();
    var size = director.getWinSize();
    var cx = size.width / 2;
    var scene = cc.Scene.create();
    scene.addChild(vrg.root);

    vrg.root.addChild(cc.LayerGradient.create({r: 16, g: 24, b: 64, a: 255}, {r: 20, g: 120, b: 120, a: 255}), -1);

    var title = cc.LabelTTF.create("VorTa", "Arial", 72);
    title.setPosition(cx, size.height - 90);
    vrg.root.addChild(title);
    vrg.status = cc.LabelBMFont.create("TAP PLAY", "fonts/pixel.fnt");
    vrg.status.setPosition(cx, size.height - 190);
    vrg.root.addChild(vrg.status);
    // The bitmap font's page as a character map: its cells run " ", "!", "-", ".", "0"... so "0"
    // is the fifth cell and the map starts four characters before it.
    vrg.counter = cc.LabelAtlas._create("0", "fonts/pixel.png", 24, 32, "0".charCodeAt(0) - 4);
    vrg.counter.setAnchorPoint({x: 0.5, y: 0.5});
    vrg.counter.setPosition(cx, 300);
    vrg.root.addChild(vrg.counter);

    cc.SpriteFrameCache.getInstance().addSpriteFrames("images/demo-sheet.plist");
    var batch = cc.SpriteBatchNode.create("images/demo-sheet.png");
    vrg.root.addChild(batch);
    ["gem-red", "gem-green", "gem-blue"].forEach(function (name, i) {
        var gem = cc.Sprite.createWithSpriteFrameName(name);
        gem.setPosition(cx + (i - 1) * 160, 640);
        batch.addChild(gem);
    });
    var spinner = cc.Sprite.createWithSpriteFrameName("spinner");
    spinner.setScale(3);
    spinner.setPosition(cx, 470);
    batch.addChild(spinner);
    spinner.runAction(cc.RepeatForever.create(cc.RotateBy.create(2, 360)));
    vrg.mover = cc.Sprite.createWithSpriteFrameName("gem-green");
    vrg.mover.setPosition(80, 380);
    batch.addChild(vrg.mover);

    vrg.plays = 0;
    var play = cc.MenuItemFont.create("PLAY", function () {
        vrg.plays++;
        vrg.status.setString("PLAYED " + vrg.plays);
    }, vrg);
    var menu = cc.Menu.create(play);
    menu.setPosition(cx, 140);
    vrg.root.addChild(menu);

    if (typeof isPlatformConfigured === "function" && isPlatformConfigured()) vrg.addPlatform(cx);

    // Each frame the green gem slides along its track and the counter shows the frame number.
    vrg.frames = 0;
    vrg.elapsed = 0;
    vrg.root.update = function (dt) {
        vrg.frames++;
        vrg.elapsed += dt;
        vrg.mover.setPositionX(80 + (size.width - 160) * (0.5 - 0.5 * Math.cos(vrg.elapsed * 2)));
        vrg.counter.setString(String(vrg.frames));
    };
    vrg.root.scheduleUpdate();
    director.replaceScene(scene);
};
// The platform's items: SIGN IN, BUY and ACCOUNT, and the listener's last result on screen.
vrg.addPlatform = function (cx) {
    vrg.heard = cc.LabelTTF.create("SIGN IN FIRST", "Arial", 28);
    vrg.heard.setPosition(cx, 60);
    vrg.root.addChild(vrg.heard);

    vrg.user = plugin.PluginManager.getInstance().loadPlugin("UserTarvo");
    // 0 signed in, 1 sign-in failed, 2 signed out, 4 paid (the message is the kit's order id). A
    // cancelled, refused or failed payment sends nothing: the game asks its own server.
    vrg.user.setActionListener({onActionResult: function (p, code, message) {
        vrg.heard.setString("code " + code + ": " + message);
    }});
    // Any non-empty map of texts; the plugin takes its ids and keys from the settings.
    vrg.user.configDeveloperInfo({game: "VorTa"});

    vrg.orders = 0;
    var signIn = cc.MenuItemFont.create("SIGN IN", function () { vrg.user.login(); }, vrg);
    var buy = cc.MenuItemFont.create("BUY", function () {
        vrg.orders++;
        vrg.user.callFuncWithParam("payForProduct", new plugin.PluginParam(5, {
            cooOrderSerial: "VRG-" + Date.now() + "-" + vrg.orders,
            needPayCoins: "600",
            productName: "60 gems",
            payDescription: "demo purchase " + vrg.orders
        }));
    }, vrg);
    var account = cc.MenuItemFont.create("ACCOUNT", function () { vrg.user.callFuncWithParam("NdEnterAccountManage"); }, vrg);
    vrg.platformMenu = cc.Menu.create(signIn, buy, account);
    vrg.platformMenu.alignItemsHorizontallyWithPadding(40);
    vrg.platformMenu.setPosition(cx, 220);
    vrg.root.addChild(vrg.platformMenu);
};

vrg.buildDemo();
