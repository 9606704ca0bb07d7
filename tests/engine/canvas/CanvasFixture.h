/*
 * Builds a fresh scene with a single canvas for each test and offers helpers to fill it. Element()
 * hangs a node with a rectangle under a given parent or the canvas itself, and Box() puts an image
 * on such a node. Layout() brings sizes and positions up to date after nodes change.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// A 400 x 300 screen with one screen canvas at scale 1: canvas units are pixels and the
// canvas centre is the screen centre (200, 150).
struct CanvasFixture : ::testing::Test {
    // Members are built in this order, and it matters: the scene takes the loop, the node comes
    // from the scene and the canvas sits on the node.
    tuko::engine::FrameLoop loop{0};
    tuko::engine::Scene scene{loop};
    tuko::engine::Node& canvasNode = scene.CreateNode("Canvas");
    tuko::engine::Canvas& canvas = canvasNode.Add<tuko::engine::Canvas>();

    CanvasFixture() { scene.Service<tuko::engine::RenderSettings>().screenSize = {400, 300}; }

    tuko::engine::Node& Element(const char* name, tuko::engine::Node* parent, glm::vec2 size, glm::vec2 position = {0, 0},
                                glm::vec2 anchor = {0.5f, 0.5f})
    {
        tuko::engine::Node& node = scene.CreateNode(name, parent ? parent : &canvasNode);
        auto& rect = node.Add<tuko::engine::RectTransform>();
        // With both anchors at one point nothing stretches, so the size is exactly sizeDelta.
        rect.anchorMin = rect.anchorMax = anchor;
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(position);
        return node;
    }
    tuko::engine::Image& Box(const char* name, tuko::engine::Node* parent, glm::vec2 size, glm::vec2 position = {0, 0})
    {
        return Element(name, parent, size, position).Add<tuko::engine::Image>();
    }
    // The node must have a RectTransform, since the result of Get is dereferenced.
    tuko::engine::RectTransform& Rect(tuko::engine::Node& node) { return *node.Get<tuko::engine::RectTransform>(); }
    void Layout() { canvas.UpdateLayout(); }
};
