"""The game scene's adverts: the banner (shown by the back button, destroyed as the ending begins)
and the review hook on the last screen's review button."""

BANNER_UNIT = "ca-app-pub-3940256099942544/6300978111"


def build(scene):
    scene.obj("Ads")
    scene.component("Ads", "AdMobBanner")["Android_Banner"] = BANNER_UNIT
    scene.obj("Review")
    scene.component("Review", "ReviewManager")

    scene.bind("Btn_Hud_Back", "AdMobBanner.PushStartButton")
    # Before the door's own handler: on the opening tap door is already 1 from the unlocking one.
    scene.bind("Btn_DOOR1_Lock", "AdMobBanner.PushdestroyButton", first=True)
    scene.bind("Btn_End_Review", "ReviewManager.PushButtonReview_0")
