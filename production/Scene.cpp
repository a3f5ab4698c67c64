/*
 * Gives the optional input and timeline handlers empty bodies, so a scene overrides just those it
 * needs.
 */
#include "production/Scene.h"

void Scene::onMouse(const MouseEvent&) {}

void Scene::onKey(const KeyEvent&) {}

void Scene::onEvent(const TimelineEvent&) {}

void Scene::onEventBegin(const TimelineEvent&) {}

void Scene::onEventProgress(const TimelineEvent&, float) {}

void Scene::onEventEnd(const TimelineEvent&) {}
