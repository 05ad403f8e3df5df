// cc.GLNode and gl: a node whose draw compiles a program, uploads a triangle and draws it (read
// back from the frame), the gl names and their lengths, and the checks of what GL reads and writes.
require("action_reports.js");
assert(__testHost.openView(), "a headless GL view");

var ERR = "Error processing arguments", COUNT = "Invalid number of arguments";
var GL_VERTEX_SHADER = 0x8B31, GL_FRAGMENT_SHADER = 0x8B30, GL_COMPILE_STATUS = 0x8B81, GL_LINK_STATUS = 0x8B82;
var GL_ARRAY_BUFFER = 0x8892, GL_STATIC_DRAW = 0x88E4, GL_FLOAT = 0x1406, GL_TRIANGLES = 4, GL_RGBA = 0x1908;
var GL_UNSIGNED_BYTE = 0x1401, GL_BLEND = 0x0BE2, GL_PACK_ALIGNMENT = 0x0D05, GL_FLOAT_MAT4 = 0x8B5C;

var NAMES = ("_attachShader _bindAttribLocation _bindBuffer _bindFramebuffer _bindRenderbuffer _bindTexture " +
    "_compileShader _createBuffer _createFramebuffer _createProgram _createRenderbuffer _createShader " +
    "_createTexture _deleteBuffer _deleteFramebuffer _deleteProgram _deleteRenderbuffer _deleteShader " +
    "_deleteTexture _getActiveAttrib _getActiveUniform _getAttachedShaders _getAttribLocation " +
    "_getProgramInfoLog _getProgramParameter _getShaderInfoLog _getShaderParameter _getShaderSource " +
    "_getUniform _getUniformLocation _linkProgram _shaderSource _texImage2D _texSubImage2D _useProgram " +
    "_validateProgram activeTexture blendColor blendEquation blendEquationSeparate blendFunc " +
    "blendFuncSeparate bufferData bufferSubData checkFramebufferStatus clear clearColor clearDepthf " +
    "clearStencil colorMask compressedTexImage2D compressedTexSubImage2D copyTexImage2D copyTexSubImage2D " +
    "cullFace depthFunc depthMask depthRangef detachShader disable disableVertexAttribArray drawArrays " +
    "drawElements enable enableVertexAttribArray finish flush framebufferRenderbuffer framebufferTexture2D " +
    "frontFace generateMipmap getError getSupportedExtensions getTexParameter hint isBuffer isEnabled " +
    "isFramebuffer isProgram isRenderbuffer isShader isTexture lineWidth pixelStorei polygonOffset " +
    "readPixels releaseShaderCompiler renderbufferStorage sampleCoverage scissor stencilFunc " +
    "stencilFuncSeparate stencilMask stencilMaskSeparate stencilOp stencilOpSeparate texParameterf " +
    "texParameteri uniform1f uniform1fv uniform1i uniform1iv uniform2f uniform2fv uniform2i uniform2iv " +
    "uniform3f uniform3fv uniform3i uniform3iv uniform4f uniform4fv uniform4i uniform4iv uniformMatrix2fv " +
    "uniformMatrix3fv uniformMatrix4fv vertexAttrib1f vertexAttrib1fv vertexAttrib2f vertexAttrib2fv " +
    "vertexAttrib3f vertexAttrib3fv vertexAttrib4f vertexAttrib4fv vertexAttribPointer viewport").split(" ");

test("gl holds the 127 functions, read-only, with their declared lengths", function () {
    assert.equal(NAMES.length, 127);
    assert.deepEqual(Object.keys(gl).sort(), NAMES.slice().sort());
    [["bufferData", 4], ["uniformMatrix4fv", 4], ["_createTexture", 2], ["_getActiveUniform", 7], ["readPixels", 7],
     ["_shaderSource", 4], ["getTexParameter", 3], ["viewport", 4], ["getError", 0]].forEach(function (c) {
        assert.equal(gl[c[0]].length, c[1], c[0]);
    });
    var clear = gl.clear;
    gl.clear = null;
    assert.equal(gl.clear, clear);
    assert.equal(Object.getPrototypeOf(cc.GLNode.prototype), cc.Node.prototype);
    assert.throws(function () { new cc.GLNode(1); }, "wrong number of arguments: 1, was expecting 0");
    assert(cc.GLNode.create(1, 2) instanceof cc.GLNode, "create ignores its arguments");
});

function compile(type, source) {
    var shader = gl._createShader(type);
    gl._shaderSource(shader, source);
    gl._compileShader(shader);
    assert.equal(gl._getShaderParameter(shader, GL_COMPILE_STATUS), 1, gl._getShaderInfoLog(shader));
    return shader;
}

test("a GLNode's draw compiles a program and draws a triangle the frame shows", function () {
    var director = cc.Director.getInstance(), win = director.getWinSize(), draws = 0, program = 0, buffer = 0;
    var node = new cc.GLNode();
    node.draw = function () {
        draws++;
        if (program === 0) {
            program = gl._createProgram();
            gl._attachShader(program, compile(GL_VERTEX_SHADER,
                "attribute vec2 a_position; uniform mat4 u_matrix;" +
                " void main() { gl_Position = u_matrix * vec4(a_position, 0.0, 1.0); }"));
            gl._attachShader(program, compile(GL_FRAGMENT_SHADER,
                "precision mediump float; uniform vec4 u_colour; void main() { gl_FragColor = u_colour; }"));
            gl._bindAttribLocation(program, 0, "a_position");
            gl._linkProgram(program);
            assert.equal(gl._getProgramParameter(program, GL_LINK_STATUS), 1, gl._getProgramInfoLog(program));
            buffer = gl._createBuffer();
            gl._bindBuffer(GL_ARRAY_BUFFER, buffer);
            gl.bufferData(GL_ARRAY_BUFFER, new Float32Array([-0.5, -0.5, 0.5, -0.5, 0, 0.5]), GL_STATIC_DRAW);
        }
        gl._useProgram(program);
        gl.uniform4f(gl._getUniformLocation(program, "u_colour"), 0, 1, 0, 1);
        gl.uniformMatrix4fv(gl._getUniformLocation(program, "u_matrix"), false,
                            new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]));
        gl._bindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.enableVertexAttribArray(0);
        gl.vertexAttribPointer(0, 2, GL_FLOAT, false, 0, 0);
        gl.drawArrays(GL_TRIANGLES, 0, 3);
        gl.disableVertexAttribArray(0);
    };
    var scene = cc.Scene.create();
    scene.addChild(cc.LayerColor.create({r: 90, g: 90, b: 90, a: 255}), -1);
    scene.addChild(node);
    scene.addChild(new cc.GLNode(), 1);  // no draw of its own: draws nothing, raises nothing
    director.runWithScene(scene);
    __testHost.drawFrame(0);
    var first = draws;
    assert(first >= 1);
    __testHost.drawFrame(1 / 60);
    assert.equal(draws, first + 1, "once per frame");
    var frame = __testHost.readFrame();
    var at = function (x, y) {
        var i = ((frame.height - 1 - y) * frame.width + x) * 4;
        return [frame.data[i], frame.data[i + 1], frame.data[i + 2]];
    };
    assert.deepEqual(at(frame.width / 2, frame.height / 2), [0, 255, 0], "the triangle's middle");
    assert.deepEqual(at(5, 5), [90, 90, 90], "the layer around it");
    node.setVisible(false);
    __testHost.drawFrame(1 / 60);
    assert.equal(draws, first + 1, "not while hidden");

    // The program's uniforms, found by location, sized by type.
    var colour = gl._getUniform(program, gl._getUniformLocation(program, "u_colour"));
    assert(colour instanceof Float32Array && colour.length === 4);
    assert.deepEqual(Array.prototype.slice.call(colour), [0, 1, 0, 1]);
    var matrix = gl._getUniform(program, gl._getUniformLocation(program, "u_matrix"));
    assert.equal(matrix.length, 16);
    assert.equal(matrix[0] + matrix[5] + matrix[10] + matrix[15], 4, "the identity");
    var found = [gl._getActiveUniform(program, 0), gl._getActiveUniform(program, 1)].filter(function (u) {
        return u.name === "u_matrix";
    });
    assert.equal(found[0].type, GL_FLOAT_MAT4);
    assert.equal(gl._getActiveAttrib(program, 0).name, "a_position");
    assert.deepEqual(gl._getAttachedShaders(program).length, 2);
    gl._useProgram(program);
    gl.uniformMatrix4fv(gl._getUniformLocation(program, "u_matrix"), false, new Float32Array(16));
    assert.equal(gl._getUniform(program, gl._getUniformLocation(program, "u_matrix"))[0], 0);

    // Reading pixels back from a script: exactly the size the call implies is enough.
    var pixels = new Uint8Array(4 * 4 * 4);
    gl.pixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.readPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // One setting for the call, put back afterwards.
    function withStore(name, value, call) {
        return function () {
            gl.pixelStorei(name, value);
            try {
                call();
            } finally {
                gl.pixelStorei(name, 0);
            }
        };
    }
    withStore(0x0D03 /* PACK_SKIP_ROWS */, 1, function () {
        gl.readPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, new Uint8Array(8));
    })();
    checkTable([
        [function () { gl.readPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, new Uint8Array(63)); }, ERR,
         ["JSB_glReadPixels: " + ERR]],
        // Every pixel-store setting moves where the rows lie, so each counts in the size.
        [withStore(0x0D03 /* PACK_SKIP_ROWS */, 1000, function () {
            gl.readPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, new Uint8Array(4));
        }), ERR, ["JSB_glReadPixels: " + ERR]],
        [withStore(0x0D02 /* PACK_ROW_LENGTH */, 64, function () {
            gl.readPixels(0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, new Uint8Array(16));
        }), ERR, ["JSB_glReadPixels: " + ERR]],
        [withStore(0x0D04 /* PACK_SKIP_PIXELS */, 3, function () {
            gl.readPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, new Uint8Array(15));
        }), ERR, ["JSB_glReadPixels: " + ERR]],
        [withStore(0x0CF3 /* UNPACK_SKIP_ROWS */, 2, function () {
            gl._texImage2D(0x0DE1, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, new Uint8Array(4));
        }), ERR, ["JSB_glTexImage2D: " + ERR]],
        [withStore(0x0CF2 /* UNPACK_ROW_LENGTH */, 8, function () {
            gl._texSubImage2D(0x0DE1, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, new Uint8Array(16));
        }), ERR, ["JSB_glTexSubImage2D: " + ERR]],
        [withStore(0x0CF4 /* UNPACK_SKIP_PIXELS */, 1, function () {
            gl._texSubImage2D(0x0DE1, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, new Uint8Array(4));
        }), ERR, ["JSB_glTexSubImage2D: " + ERR]],
        [function () { gl.readPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, [1, 2]); }, "Not an ArrayBufferView object",
         ["JSB_get_arraybufferview_dataptr: Not an ArrayBufferView object", "JSB_glReadPixels: " + ERR]],
        [function () { gl.uniformMatrix4fv(0, false, new Float64Array(16)); }, "TypedArray type different than expected type",
         ["JSB_jsval_typedarray_to_dataptr: TypedArray type different than expected type", "JSB_glUniformMatrix4fv: " + ERR]],
        [function () { gl.uniformMatrix4fv(0, false, new Float32Array(15)); }, ERR, ["JSB_glUniformMatrix4fv: " + ERR]],
        [function () { gl.uniform4fv(0, 2, new Float32Array(7)); }, ERR, ["JSB_glUniform4fv: " + ERR]],
        [function () { gl.uniform1f(0); }, COUNT, ["JSB_glUniform1f: " + COUNT]],
        [function () { gl.viewport(0, 0, "wide", 10); }, ERR, ["jsval_to_int32: " + ERR, "JSB_glViewport: " + ERR]],
        [function () { gl.uniform1fv(0, 1, 5); }, "Object shall be a TypedArray or Sequence",
         ["JSB_jsval_typedarray_to_dataptr: Object shall be a TypedArray or Sequence", "JSB_glUniform1fv: " + ERR]],
        [function () { gl.uniform1fv(0, 1, null); }, "Error converting value to object",
         ["JSB_jsval_typedarray_to_dataptr: Error converting value to object", "JSB_glUniform1fv: " + ERR]],
        [function () { gl.vertexAttribPointer(0, 2, GL_FLOAT, false, 0, 1024); }, ERR, ["JSB_glVertexAttribPointer: " + ERR]],
        [function () { gl.getTexParameter(1); }, "JSB_glGetTexParameterfv: Invalid number of arguments",
         ["JSB_glGetTexParameterfv: JSB_glGetTexParameterfv: Invalid number of arguments"]],
        [function () { gl._getUniform(program, 12345); }, "JSB_glGetUniformfv: Error processing arguments",
         ["JSB_glGetUniformfv: JSB_glGetUniformfv: Error processing arguments"]],
        // A length set far past the elements: refused before anything is copied.
        [function () { var a = [1]; a.length = 4294967295; gl.uniform1fv(0, 1, a); }, "Array too long to copy",
         ["JSB_jsval_typedarray_to_dataptr: Array too long to copy", "JSB_glUniform1fv: " + ERR]],
    ]);
    gl.uniform4fv(gl._getUniformLocation(program, "u_colour"), 1, [1, 0, 0, 1]);  // a plain array is copied
    assert.deepEqual(Array.prototype.slice.call(gl._getUniform(program, gl._getUniformLocation(program, "u_colour"))),
                     [1, 0, 0, 1]);
    assert.equal(gl.isEnabled(GL_BLEND) === 0 || gl.isEnabled(GL_BLEND) === 1, true, "an integer, not a boolean");
    assert.equal(typeof gl.isEnabled(GL_BLEND), "number");
    assert.equal(gl.getError(), 0);
    // Queries answered with several values: the first comes back, the rest has room.
    var texture = gl._createTexture();
    gl._bindTexture(0x0DE1, texture);
    assert.equal(gl.getTexParameter(0x0DE1, 0x1004 /* TEXTURE_BORDER_COLOR */), 0);
    gl._deleteTexture(texture);
    assert.equal(gl._getProgramParameter(program, 0x8267 /* COMPUTE_WORK_GROUP_SIZE */), 0);
    while (gl.getError() !== 0) {}
    assert(Array.isArray(gl.getSupportedExtensions()));
    gl._deleteBuffer(buffer);
    gl._deleteProgram(program);
});

test("a draw that removes its node finishes safely and pixel-store settings do not outlive it", function () {
    var director = cc.Director.getInstance(), draws = 0;
    var scene = cc.Scene.create();
    var node = new cc.GLNode();
    node.draw = function () {
        draws++;
        gl.pixelStorei(0x0D03 /* PACK_SKIP_ROWS */, 7);
        this.removeFromParent();
    };
    scene.addChild(node);
    node = null;
    director.runWithScene(scene);
    __testHost.shrinkingGC();
    __testHost.drawFrame(0);
    __testHost.drawFrame(1 / 60);
    __testHost.shrinkingGC();
    assert.equal(draws, 1);
    assert.equal(scene.getChildrenCount(), 0);
    // With the skip the draw set, a one-pixel read would need 32 bytes and be refused.
    gl.readPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, new Uint8Array(4));
    assert.equal(gl.getError(), 0);
});

test("a draw that frees its node or the node's parent leaves the visit on live nodes", function () {
    // By the second frame the autorelease pool has let the nodes go: the scene graph is their only
    // owner, so the removal frees them while their visits are still on them.
    var director = cc.Director.getInstance();
    // [what the draw removes, how, what is left: the scene's children and the layer's]
    [["itself", function (node) { node.removeFromParent(true); }, [1, 1]],
     ["its parent", function (node) { node.getParent().removeFromParent(true); }, [0]]].forEach(function (c) {
        var scene = cc.Scene.create(), layer = new cc.Layer(), node = new cc.GLNode(), draws = 0, after = 0;
        var child = new cc.GLNode();
        child.draw = function () { after++; };
        node.addChild(child, 1);  // visited after its parent's draw
        node.draw = function () {
            if (++draws === 2) c[1](this);
        };
        layer.addChild(node);
        layer.addChild(new cc.GLNode(), 1);
        scene.addChild(layer);
        node = layer = child = null;
        director.runWithScene(scene);
        __testHost.drawFrame(0);
        __testHost.shrinkingGC();
        __testHost.drawFrame(1 / 60);
        __testHost.shrinkingGC();
        __testHost.drawFrame(1 / 60);
        assert.equal(draws, 2, c[0]);
        assert.equal(after, 2, c[0] + ": the removed node's child is drawn in the frame it went");
        var left = [scene.getChildrenCount()];
        if (left[0] > 0) left.push(scene.getChildren()[0].getChildrenCount());
        assert.deepEqual(left, c[2], c[0]);
    });
});

test("a refused gl call names the script line that made it", function () {
    __testHost.logLines();
    assert.throws(function () { gl.readPixels(0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, new Uint8Array(1)); }, ERR);
    var where = __testHost.logLines().filter(function (l) { return /Function: JSB_glReadPixels/.test(l); });
    assert.equal(where.length, 1);
    assert(/File .*glnode\.js: Line: [1-9][0-9]*, /.test(where[0]), where[0]);
});

test("a script's draw does not read the engine's client-side attribute arrays", function () {
    // The colour layer under the node leaves its position and colour arrays (client-side, four
    // vertices) enabled. The node's program reads attribute 1 without an array of its own, so it
    // must see the constant value the script set, whatever it draws.
    var director = cc.Director.getInstance(), program = 0, buffer = 0, draws = 0;
    var node = new cc.GLNode();
    node.draw = function () {
        draws++;
        if (program === 0) {
            program = gl._createProgram();
            gl._attachShader(program, compile(GL_VERTEX_SHADER,
                "attribute vec2 a_position; attribute vec4 a_colour; varying vec4 v_colour;" +
                " void main() { v_colour = a_colour; gl_Position = vec4(a_position, 0.0, 1.0); }"));
            gl._attachShader(program, compile(GL_FRAGMENT_SHADER,
                "precision mediump float; varying vec4 v_colour; void main() { gl_FragColor = v_colour; }"));
            gl._bindAttribLocation(program, 0, "a_position");
            gl._bindAttribLocation(program, 1, "a_colour");
            gl._linkProgram(program);
            assert.equal(gl._getProgramParameter(program, GL_LINK_STATUS), 1, gl._getProgramInfoLog(program));
            buffer = gl._createBuffer();
            gl._bindBuffer(GL_ARRAY_BUFFER, buffer);
            // A whole-view triangle, then many vertices off the view.
            var vertices = new Float32Array(2 * 30000);
            vertices.set([-1, -1, 3, -1, -1, 3]);
            for (var i = 6; i < vertices.length; i++) vertices[i] = 5;
            gl.bufferData(GL_ARRAY_BUFFER, vertices, GL_STATIC_DRAW);
        }
        gl._useProgram(program);
        gl._bindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.enableVertexAttribArray(0);
        gl.vertexAttribPointer(0, 2, GL_FLOAT, false, 0, 0);
        gl.vertexAttrib4f(1, 0, 0, 1, 1);
        gl.drawArrays(GL_TRIANGLES, 0, 30000);
        gl.drawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, new Uint8Array([0, 1, 2]));
        gl.disableVertexAttribArray(0);
    };
    var scene = cc.Scene.create();
    scene.addChild(cc.LayerColor.create({r: 90, g: 90, b: 90, a: 255}), -1);
    scene.addChild(node);
    // Drawn after the node from the engine's arrays again (they are still on), a small square in
    // the middle.
    var corner = cc.LayerColor.create({r: 200, g: 0, b: 0, a: 255});
    corner.setScale(0.05);
    scene.addChild(corner, 1);
    director.runWithScene(scene);
    __testHost.drawFrame(0);
    __testHost.drawFrame(1 / 60);
    assert(draws >= 1);
    var frame = __testHost.readFrame();
    var at = function (x, y) {
        var i = ((frame.height - 1 - y) * frame.width + x) * 4;
        return [frame.data[i], frame.data[i + 1], frame.data[i + 2]];
    };
    assert.deepEqual(at(5, 5), [0, 0, 255], "the script's constant colour");
    assert.deepEqual(at(frame.width / 2, frame.height / 2), [200, 0, 0], "the layer drawn after the node");
    gl._deleteBuffer(buffer);
    gl._deleteProgram(program);
});
