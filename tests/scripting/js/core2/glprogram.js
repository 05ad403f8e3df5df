// cc.GLProgram: a program from script sources, its logs and uniform locations, the frame's
// messages, and the array setters, which take exactly count x n numbers or nothing at all.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");

var ERR = "Error processing arguments", INVALID = "Invalid Native Object", MISS = "wrong number of arguments";
var VERTEX = "attribute vec4 a_position;\n" +
    "uniform mat4 u_offset;\n" +
    "uniform ivec2 u_pair[2];\n" +
    "void main() { gl_Position = CC_MVPMatrix * u_offset * (a_position + vec4(vec2(u_pair[0] + u_pair[1]), 0, 0)); }\n";
var FRAGMENT = "uniform ivec4 u_colour;\n" +
    "uniform ivec3 u_scale;\n" +
    "void main() { gl_FragColor = vec4(u_colour) / float(u_scale.x + u_scale.y + u_scale.z); }\n";

function linked() {
    var p = new cc.GLProgram();
    assert.equal(p.initWithString(VERTEX, FRAGMENT), true, p.getFragmentShaderLog());
    p.addAttribute("a_position", 0);
    assert.equal(p.link(), true);
    p.updateUniforms();
    return p;
}

test("a program from script sources links and names its uniforms", function () {
    var p = linked();
    ["u_offset", "u_colour", "u_scale", "u_pair"].forEach(function (name) {
        assert(p.getUniformLocationForName(name) >= 0, name);
    });
    assert.equal(p.getUniformLocationForName("u_unused"), -1);
    // Nothing was reported: the logs are null, not "".
    assert.equal(p.getVertexShaderLog(), null);
    assert.equal(p.getFragmentShaderLog(), null);
    p.use();
    p.setUniformsForBuiltins();
    p.reset();
});

test("a source that does not compile answers false and leaves its log", function () {
    var p = new cc.GLProgram();
    assert.equal(p.initWithString(VERTEX, "void main() { gl_FragColor = nothing; }"), false);
    assert.equal(typeof p.getFragmentShaderLog(), "string");
    assert(p.getFragmentShaderLog().length > 0);
    assert.equal(new cc.GLProgram().init("absent.vsh", "absent.fsh"), false);
});

test("the frame's messages for the program's methods", function () {
    var p = linked(), at = p.getUniformLocationForName("u_colour");
    checkTable([
        [function () { cc.GLProgram.prototype.use.call(Object.create(cc.GLProgram.prototype)); }, INVALID,
         ["js_tessera_GLProgram_use: " + INVALID]],
        [function () { cc.GLProgram.prototype.use.call(new cc.Node()); }, INVALID,
         ["js_tessera_GLProgram_use: " + INVALID]],
        [function () { cc.GLProgram.prototype.setUniformLocationWith4iv.call({}, at, [1, 2, 3, 4], 1); }, INVALID,
         ["js_tessera_GLProgram_setUniformLocationWith4iv: " + INVALID]],
        [function () { new cc.GLProgram(1); }, "wrong number of arguments: 1, was expecting 0", []],
        [function () { p.setUniformLocationI32(at); }, "wrong number of arguments: 1, was expecting 2", []],
        [function () { p.setUniformLocationWith4i(at, 1, 2, 3); }, "wrong number of arguments: 4, was expecting 5", []],
        [function () { p.setUniformLocationWith4iv(at, [1, 2, 3, 4]); }, "wrong number of arguments: 2, was expecting 3",
         []],
        [function () { p.setUniformLocationWithMatrix4fv(at, [], 0, 1); },
         "wrong number of arguments: 4, was expecting 3", []],
        [function () { p.initWithString(VERTEX); }, "wrong number of arguments: 1, was expecting 2", []],
        // The script name differs; the report names the engine operation.
        [function () { p.setUniformLocationI32(at, undefined); }, ERR,
         ["jsval_to_int32: " + ERR, "js_tessera_GLProgram_setUniformLocationWith1i: " + ERR]],
        [function () { p.setUniformLocationI32(at, "7"); }, "", []],
        [function () { p.setUniformLocationWith4iv(NaN, [1, 2, 3, 4], 1); }, ERR,
         ["jsval_to_int32: " + ERR, "js_tessera_GLProgram_setUniformLocationWith4iv: " + ERR]],
        [function () { p.setUniformLocationWith4iv(at, [1, 2, 3, 4], undefined); }, ERR,
         ["jsval_to_uint32: " + ERR, "js_tessera_GLProgram_setUniformLocationWith4iv: " + ERR]],
    ]);
});

test("the array setters take exactly count x n numbers, else nothing reaches GL", function () {
    var p = linked();
    p.use();
    var colour = p.getUniformLocationForName("u_colour"), scale = p.getUniformLocationForName("u_scale");
    var pair = p.getUniformLocationForName("u_pair"), offset = p.getUniformLocationForName("u_offset");
    var identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
    var sparse = [1, 2, 3];
    sparse[5] = 6;  // six slots, three of them holes
    var huge = [1, 2, 3];
    huge.length = 4294967295;  // 3 x 1431655765 slots, nearly all holes: nothing is allocated for them
    checkTable([
        // Accepted: arrays and typed arrays of the right length, a count of 0 with no values.
        [function () { p.setUniformLocationWith4iv(colour, [10, 20, 30, 255], 1); }, "", []],
        [function () { p.setUniformLocationWith4iv(colour, new Int32Array([10, 20, 30, 255]), 1); }, "", []],
        [function () { p.setUniformLocationWith3iv(scale, new Float64Array([1.9, -2.5, 3]), 1); }, "", []],
        [function () { p.setUniformLocationWith2iv(pair, [1, 2, 3, 4], 2); }, "", []],
        [function () { p.setUniformLocationWith2iv(pair, [], 0); }, "", []],
        [function () { p.setUniformLocationWithMatrix4fv(offset, identity, 1); }, "", []],
        [function () { p.setUniformLocationWithMatrix4fv(offset, new Float32Array(identity), 1); }, "", []],
        // Anything else is the overload miss.
        [function () { p.setUniformLocationWith4iv(colour, [10, 20, 30], 1); }, MISS, []],
        [function () { p.setUniformLocationWith4iv(colour, [10, 20, 30, 255, 0], 1); }, MISS, []],
        [function () { p.setUniformLocationWith4iv(colour, [10, 20, 30, 255], 2); }, MISS, []],
        [function () { p.setUniformLocationWith4iv(colour, [10, 20, 30, 255], 4294967295); }, MISS, []],
        [function () { p.setUniformLocationWith2iv(pair, new Int32Array(2), 2); }, MISS, []],
        [function () { p.setUniformLocationWith3iv(scale, null, 1); }, MISS, []],
        [function () { p.setUniformLocationWith3iv(scale, 7, 1); }, MISS, []],
        [function () { p.setUniformLocationWith3iv(scale, "123", 1); }, MISS, []],
        [function () { p.setUniformLocationWith3iv(scale, {length: 3, 0: 1, 1: 2, 2: 3}, 1); }, MISS, []],
        [function () { p.setUniformLocationWith3iv(scale, ["1", 2, 3], 1); }, MISS, []],
        [function () { p.setUniformLocationWith3iv(scale, [1, 2, {}], 1); }, MISS, []],
        [function () { p.setUniformLocationWith3iv(scale, sparse, 2); }, MISS, []],
        [function () { p.setUniformLocationWith3iv(scale, huge, 1431655765); }, MISS, []],
        [function () { p.setUniformLocationWith3iv(0, huge, 1431655765); }, MISS, []],
        [function () { p.setUniformLocationWithMatrix4fv(offset, identity.slice(1), 1); }, MISS, []],
        [function () { p.setUniformLocationWithMatrix4fv(offset, identity, 0); }, MISS, []],
        // A NaN element fails its integer conversion (reported), which is the miss too.
        [function () { p.setUniformLocationWith4iv(colour, [1, 2, NaN, 4], 1); }, MISS, ["jsval_to_int32: " + ERR]],
    ]);
});
