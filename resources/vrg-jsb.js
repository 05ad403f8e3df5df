// The bundle's first script: says that it runs and builds a node through the bound classes.
// An update package brings its own "vrg-jsb.js", found first through the update folder.
var vrg = vrg || {};
vrg.origin = "bundle";
vrg.root = new cc.Node();
vrg.root.setTag(2013);
log("vrg-jsb.js started (" + vrg.origin + "), node tag " + vrg.root.getTag());
