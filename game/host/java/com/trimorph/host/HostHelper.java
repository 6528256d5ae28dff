package com.trimorph.host;

import java.util.ArrayList;
import java.util.List;

/**
 * The host side of the game's event bridge on a desktop JVM. The game makes
 * one with the no-argument constructor and hands every event to invoke().
 * The helper keeps the events in order, and answers a rewarded-advert request
 * ("Reward" followed by the advert type) at once with the reward message, as
 * the phone's host does once the advert has been watched.
 */
public class HostHelper {
    /** The scene object that receives the host's messages. */
    public static final String RECEIVER = "ReciveAndroidMsgUtil";

    private static final List<String> events = new ArrayList<>();

    public HostHelper() {}

    public void invoke(String event) {
        synchronized (events) {
            events.add(event);
        }
        if (event.startsWith("Reward")) {
            sendMessage(RECEIVER, "GetAndroidMsg", event);
        }
    }

    /** Every event received in this process, oldest first. */
    public static String[] events() {
        synchronized (events) {
            return events.toArray(new String[0]);
        }
    }

    public static void clearEvents() {
        synchronized (events) {
            events.clear();
        }
    }

    /** Queues a message for a method of a scene object; bound by the game. */
    public static native void sendMessage(String object, String method, String arg);
}
