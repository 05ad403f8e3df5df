/*
 * Checks the kazmath-style matrix code at three levels: the global modelview, projection and
 * texture stacks, the growable stack beneath them, and the plain matrix and vector functions. The
 * global stacks appear with the first kmGLMatrixMode call and live until kmGLFreeAll, so their
 * tests run in a fixture that frees them on both sides. Matrices are column-major, which puts a
 * translation in elements 12 to 14. Several tests pass a prefilled output to show that a refused
 * call leaves it alone.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tessera/base/Mat4.h"
#include "tessera/base/Mat4Stack.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/Vec3.h"
#include "tessera/base/Vec4.h"
#include "tests/support/TestSupport.h"

namespace {

kmMat4 identity() {
    kmMat4 m;
    kmMat4Identity(&m);
    return m;
}

kmMat4 translation(float x, float y, float z) {
    kmMat4 m;
    kmMat4Translation(&m, x, y, z);
    return m;
}

// Names the failing element by its flat index, where index = row + 4 * column.
void expectMatrix(const kmMat4& m, const kmMat4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m.mat[i], expected.mat[i], tolerance) << "element " << i;
    }
}

// Every test starts from stacks that do not exist yet.
class MatrixStackTest : public ::testing::Test {
protected:
    // The stacks are global state, so they are freed before each test as well as after it.
    // Otherwise a leftover stack would break the checks that expect none.
    void SetUp() override { kmGLFreeAll(); }
    void TearDown() override { kmGLFreeAll(); }
};

TEST_F(MatrixStackTest, FirstModeCallBuildsThreeStacksOfOneIdentity) {
    EXPECT_EQ(kmGLGetMatrixStack(KM_GL_MODELVIEW), nullptr);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    // Selecting one mode creates all three stacks, so the other two can be read without being
    // selected first.
    for (unsigned int mode : {KM_GL_MODELVIEW, KM_GL_PROJECTION, KM_GL_TEXTURE}) {
        const kmMat4Stack* stack = kmGLGetMatrixStack(mode);
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->itemCount, 1);
        EXPECT_EQ(stack->capacity, 30);
        kmMat4 top;
        kmGLGetMatrix(mode, &top);
        expectMatrix(top, identity(), 0.0f);
    }
}

TEST_F(MatrixStackTest, ModesAddressTheirOwnStack) {
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLTranslatef(1, 2, 3);
    kmGLMatrixMode(0x1234);  // unknown: projection stays current
    kmGLTranslatef(1, 0, 0);
    kmMat4 out = identity();
    kmGLGetMatrix(KM_GL_PROJECTION, &out);
    // Both moves reached the projection stack: (1, 2, 3) + (1, 0, 0) = (2, 2, 3).
    expectMatrix(out, translation(2, 2, 3), 0.0f);
    kmGLGetMatrix(KM_GL_MODELVIEW, &out);
    expectMatrix(out, identity(), 0.0f);
    // A value that no stack holds, so any write for the unknown mode would show.
    kmMat4 untouched = translation(9, 9, 9);
    kmGLGetMatrix(0x1234, &untouched);
    expectMatrix(untouched, translation(9, 9, 9), 0.0f);
}

TEST_F(MatrixStackTest, PushTranslatePopRestoresTheTop) {
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLTranslatef(5, 0, 0);
    kmGLPushMatrix();
    kmGLTranslatef(1, 2, 3);
    kmMat4 inner;
    kmGLGetMatrix(KM_GL_MODELVIEW, &inner);
    // Push copies the current top, so the inner move adds to the outer one: 5 + 1 = 6.
    expectMatrix(inner, translation(6, 2, 3), 0.0f);
    kmGLPopMatrix();
    kmMat4 outer;
    kmGLGetMatrix(KM_GL_MODELVIEW, &outer);
    expectMatrix(outer, translation(5, 0, 0), 0.0f);

    kmGLLoadIdentity();
    kmMat4 scale = identity();
    scale.mat[0] = 2.0f;
    kmGLMultMatrix(&scale);
    kmGLTranslatef(1, 0, 0);  // post-multiplied: scaled too
    kmGLGetMatrix(KM_GL_MODELVIEW, &outer);
    // The new matrix goes on the right, so the step of 1 is doubled by the scale. Multiplying on
    // the left would leave it at 1.
    EXPECT_EQ(outer.mat[12], 2.0f);
}

TEST_F(MatrixStackTest, PopOfTheLastMatrixIsIgnoredAndLoggedOnce) {
    vorta::test::ScopedLogCapture capture;
    kmGLPopMatrix();  // no stacks yet: nothing
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLTranslatef(1, 0, 0);
    kmGLPopMatrix();
    kmGLPopMatrix();
    const kmMat4Stack* stack = kmGLGetMatrixStack(KM_GL_MODELVIEW);
    // The last matrix stays in place with its contents, so the current stack still has a usable
    // top.
    EXPECT_EQ(stack->itemCount, 1);
    ASSERT_NE(stack->top, nullptr);
    kmMat4 top;
    kmGLGetMatrix(KM_GL_MODELVIEW, &top);
    expectMatrix(top, translation(1, 0, 0), 0.0f);
    int lines = 0;
    for (const std::string& line : capture.lines()) {
        lines += line.find("pop ignored") != std::string::npos ? 1 : 0;
    }
    // Two pops hit the last matrix, but the message is written only once.
    EXPECT_EQ(lines, 1);
}

TEST(Mat4StackTest, GrowsByFiftyAndKeepsItsMatrices) {
    kmMat4Stack stack;
    kmMat4StackInit(&stack);
    EXPECT_EQ(stack.top, nullptr);
    std::vector<int> capacities;
    for (int i = 1; i <= 80; ++i) {
        const kmMat4 m = translation(static_cast<float>(i), 0, 0);
        kmMat4StackPush(&stack, &m);
        // Samples the capacity just before and at each expected growth step.
        if (i == 29 || i == 30 || i == 79 || i == 80) {
            capacities.push_back(stack.capacity);
        }
    }
    // The stack grows as soon as a push fills it, not on the push after that: the 30th push gives
    // 80 and the 80th gives 130.
    EXPECT_EQ(capacities, (std::vector<int>{30, 80, 80, 130}));
    EXPECT_EQ(stack.itemCount, 80);
    // The top pointer has to follow the storage when growth moves it. Reading the last matrix
    // through it checks that, and element 0 checks that old contents were kept.
    EXPECT_EQ(stack.top->mat[12], 80.0f);
    EXPECT_EQ(stack.storage[0].mat[12], 1.0f);
    kmMat4StackPop(&stack);
    EXPECT_EQ(stack.top->mat[12], 79.0f);
    kmMat4StackRelease(&stack);
    EXPECT_EQ(stack.top, nullptr);
    EXPECT_EQ(stack.capacity, 0);
}

TEST(Mat4Test, MultiplyInPlace) {
    kmMat4 m;
    for (int i = 0; i < 16; ++i) {
        // All sixteen values differ, so an input element overwritten too early would change the
        // product.
        m.mat[i] = static_cast<float>(i + 1);
    }
    const kmMat4 original = m;
    const kmMat4 t = translation(1, 2, 3);
    kmMat4 expected;
    kmMat4Multiply(&expected, &original, &t);
    // Output and left operand are the same matrix. The result must match the product written to a
    // separate one.
    kmMat4Multiply(&m, &m, &t);
    expectMatrix(m, expected, 0.0f);
    // Column 3 of m x translation = m applied to (1, 2, 3, 1).
    EXPECT_EQ(expected.mat[12], 1 * 1 + 5 * 2 + 9 * 3 + 13.0f);
    EXPECT_EQ(expected.mat[15], 4 * 1 + 8 * 2 + 12 * 3 + 16.0f);
}

TEST(Mat4Test, Inverse) {
    kmMat4 out = identity();
    const kmMat4 move = translation(1, -2, 3);
    ASSERT_NE(kmMat4Inverse(&out, &move), nullptr);
    expectMatrix(out, translation(-1, 2, -3), 1e-6f);

    // Its determinant is 25 and it is not symmetric, so mixing up rows and columns in the inverse
    // would spoil the product.
    kmMat4 general = {{2, 1, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 5, -1, 2, 1}};
    kmMat4 inverse;
    ASSERT_EQ(kmMat4Inverse(&inverse, &general), &inverse);
    kmMat4 product;
    kmMat4Multiply(&product, &general, &inverse);
    expectMatrix(product, identity(), 1e-5f);

    kmMat4 singular = identity();
    for (int row = 0; row < 4; ++row) {
        singular.mat[row + 4 * 2] = 0.0f;  // column 2 is zero
    }
    // With no inverse the call returns null and must not write to its output.
    kmMat4 untouched = translation(7, 7, 7);
    EXPECT_EQ(kmMat4Inverse(&untouched, &singular), nullptr);
    expectMatrix(untouched, translation(7, 7, 7), 0.0f);
}

TEST(Mat4Test, Projections) {
    kmMat4 p;
    ASSERT_NE(kmMat4PerspectiveProjection(&p, 60.0f, 1.5f, 0.1f, 1500.0f), nullptr);
    // Half of the 60 degree angle, with the same short conversion factor as kmDegreesToRadians. A
    // fuller value of pi / 180 would shift the cotangent by about 3.5e-5, more than the tolerance
    // allows.
    const float r = 30.0f * 0.017453f;
    const float cot = std::cos(r) / std::sin(r);
    EXPECT_NEAR(p.mat[5], cot, 1e-5f);
    EXPECT_NEAR(p.mat[0], cot / 1.5f, 1e-5f);
    // This element copies -z into w, which makes the later divide by w shrink distant points.
    EXPECT_EQ(p.mat[11], -1.0f);
    EXPECT_EQ(p.mat[15], 0.0f);
    EXPECT_NEAR(p.mat[10], -(1500.0f + 0.1f) / 1499.9f, 1e-6f);
    EXPECT_NEAR(p.mat[14], -2.0f * 0.1f * 1500.0f / 1499.9f, 1e-6f);

    kmMat4 untouched = identity();
    // Equal near and far planes, a zero angle and a zero aspect ratio would each lead to a
    // division by zero. All three return null and leave the output alone.
    EXPECT_EQ(kmMat4PerspectiveProjection(&untouched, 60.0f, 1.5f, 5.0f, 5.0f), nullptr);
    EXPECT_EQ(kmMat4PerspectiveProjection(&untouched, 0.0f, 1.5f, 0.1f, 10.0f), nullptr);
    EXPECT_EQ(kmMat4PerspectiveProjection(&untouched, 60.0f, 0.0f, 0.1f, 10.0f), nullptr);
    expectMatrix(untouched, identity(), 0.0f);

    kmMat4 o;
    kmMat4OrthographicProjection(&o, 0, 640, 0, 960, -1024, 1024);
    // x from 0 to 640 maps to -1..1, hence the scale 2 / 640 and the offset -1. The depth range is
    // symmetric around 0, so its offset is 0.
    kmMat4 expected = {{2.0f / 640, 0, 0, 0, 0, 2.0f / 960, 0, 0, 0, 0, -2.0f / 2048, 0, -1, -1, 0, 1}};
    expectMatrix(o, expected, 1e-7f);
}

TEST(Mat4Test, LookAt) {
    kmVec3 eye{0, 0, 1};
    kmVec3 center{0, 0, 0};
    kmVec3 up{0, 1, 0};
    kmMat4 m;
    kmMat4LookAt(&m, &eye, &center, &up);
    // This eye already looks along -z with y up, so no rotation is needed and only the move by -1
    // remains.
    expectMatrix(m, translation(0, 0, -1), 1e-6f);

    kmVec3 sideEye{5, 0, 0};
    kmMat4LookAt(&m, &sideEye, &center, &up);
    kmVec3 seen;
    kmVec3TransformPoint(&seen, &center, &m);  // the centre lies straight ahead, 5 away
    // From the side the view has to rotate as well. The viewing direction is -z, so a target 5
    // units ahead lands at z = -5.
    EXPECT_NEAR(seen.x, 0.0f, 1e-6f);
    EXPECT_NEAR(seen.y, 0.0f, 1e-6f);
    EXPECT_NEAR(seen.z, -5.0f, 1e-6f);
}

TEST(Mat4Test, Vectors) {
    kmVec3 a{1, 0, 0};
    kmVec3 b{0, 1, 0};
    kmVec3 c;
    kmVec3Cross(&c, &a, &b);
    EXPECT_EQ(c.z, 1.0f);
    kmVec3Subtract(&c, &a, &b);
    EXPECT_EQ(c.y, -1.0f);
    kmVec3 v{3, 4, 0};
    EXPECT_FLOAT_EQ(kmVec3Length(&v), 5.0f);
    // Normalizing in place must not read components it has already overwritten: (3, 4, 0) / 5 =
    // (0.6, 0.8, 0).
    kmVec3Normalize(&v, &v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    kmVec3Assign(&v, &v);
    EXPECT_FLOAT_EQ(v.y, 0.8f);

    // With w = 1 the translation applies in full: 1 + 10 = 11 and 3 + 30 = 33.
    kmVec4 w{1, 2, 3, 1};
    const kmMat4 t = translation(10, 20, 30);
    kmVec4Transform(&w, &w, &t);
    EXPECT_EQ(w.x, 11.0f);
    EXPECT_EQ(w.z, 33.0f);
    EXPECT_EQ(w.w, 1.0f);
    // The conversion uses the short factor 0.017453, so 180 degrees gives 3.14154, slightly less
    // than pi.
    EXPECT_FLOAT_EQ(kmDegreesToRadians(180.0f), 180.0f * 0.017453f);
    EXPECT_EQ(kmSquare(3.0f), 9.0f);
}

}  // namespace
