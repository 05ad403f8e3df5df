#!/usr/bin/env python3
"""Writes the platform kit's images into ReZuzIravurev_Resources_3.bundle/ beside this script
(standard library only). Every image is a flat colour of its own with a darker one-pixel edge, so
that a test can find each one on screen by its colour; the sizes are points, written at one pixel
a point, except the names that carry "@2x", which get twice the pixels (the same points on a
double-density screen).

IMAGES is the list of every image name the kit asks for, with its size. Where a screen sizes a
control by its image the size fits the frame around it (the top bar's 24-point buttons, the
separators as long as their bars, the 44 x 44 close button of the game's broadcast page). Run it
again after changing the table and commit the bundle."""
import colorsys
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from pngwrite import png_rgba  # noqa: E402

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ReZuzIravurev_Resources_3.bundle")

# name: (width, height) in points.
IMAGES = {
    # Inputs and buttons (drawn stretched through their cap insets).
    "common_single_input.png": (24, 24),
    "common_double_input.png": (24, 88),
    "common_triple_input.png": (24, 132),
    "common_button_redbackground.png": (16, 16),
    "common_button_graybackground.png": (16, 16),
    "common_button_brownbackground.png": (16, 16),
    "common_button_brownbackground_down.png": (16, 16),
    "common_back.png": (24, 24),
    "common_back_down.png": (24, 24),
    "common_dismissbutton.png": (30, 30),
    "common_dismissbutton_down.png": (30, 30),
    "common_web_topbar_home.png": (24, 24),
    "common_web_topbar_home_down.png": (24, 24),
    # Top bars.
    "bbs_new_post_normal.png": (24, 24),
    "bbs_new_post_highlighted.png": (24, 24),
    "bbs_more_normal.png": (24, 24),
    "bbs_more_highlighted.png": (24, 24),
    "bbs_refresh_normal.png": (24, 24),
    "bbs_refresh_highlighted.png": (24, 24),
    "bbs_topbar_title_icon.png": (12, 8),
    "bbs_newpost_separator_v.png": (1, 20),
    "bbs_topbar_separator_v.png": (1, 30),
    "common_topbar_seperator_iphone_portrait.png": (280, 6),
    "common_topbar_seperator_iphone_landscape.png": (426, 6),
    "common_topbar_seperator.png": (610, 6),
    # Toasts, messages and activity.
    "KySuccess.png": (37, 37),
    "KyError.png": (37, 37),
    "KyReminder.png": (37, 37),
    "KY_collectedJumpView.png": (162, 87),
    "bbs_tarvo_icon.png": (28, 28),
    "bbs_loading_cycle.png": (32, 32),
    "activity-loading.png": (16, 16),
    "sdkmain_reddot.png": (8, 8),
    # Login pages.
    "login_accountlist_rightdown.png": (14, 10),
    "login_rightviewseperator.png": (1, 34),
    "login_thirdparty_login_seperator.png": (1, 40),
    "login_thirdparty_seperator.png": (1, 40),
    "login_other_account_login_seperator.png": (100, 1),
    "login_thirdparty_qq.png": (40, 40),
    "login_thirdparty_sina.png": (40, 40),
    "login_thirdparty_kyrano.png": (40, 40),
    "login_thirdparty_tarvo.png": (40, 40),
    "login_thirdparty_refresh@2x.png": (30, 30),
    "login_thirdparty_refresh_down@2x.png": (30, 30),
    "login_thirdparty_forward@2x.png": (30, 30),
    "login_thirdparty_forward_down@2x.png": (30, 30),
    "login_thirdparty_forward_disabled@2x.png": (30, 30),
    "login_thirdparty_dimiss@2x.png": (30, 30),
    "login_thirdparty_dimiss_down@2x.png": (30, 30),
    "login_thirdparty_dismiss_disabled@2x.png": (30, 30),
    "login_logo_big.png": (200, 60),
    "login_logo_big_iphone.png": (150, 45),
    "login_delete_accessory.png": (20, 20),
    "login_accessory.png": (20, 20),
    "login_fastlogin_icon.png": (20, 20),
    "login_loading_activity.png": (20, 20),
    "login_close_button.png": (30, 30),
    "login_close_button_highlighted.png": (30, 30),
    "recover_background.png": (40, 40),
    # The broadcast page's close button.
    "vr_common_close0.png": (44, 44),
    "vr_common_close1.png": (44, 44),
    # Older screens and settings.
    "ky_setButtonUp.png": (44, 44),
    "ky_setButtonDown.png": (44, 44),
    "ky_closeBottonUp.png": (44, 44),
    "ky_closeBottonDown.png": (44, 44),
    "ky_backButtonUp.png": (44, 44),
    "ky_backButtonDown.png": (44, 44),
    "bbs_setting_tarvo_icon.png": (24, 24),
    "bbs_setting_sina_icon.png": (24, 24),
    "bbs_setting_qq_icon.png": (24, 24),
    "bbs_setting_kyrano_icon.png": (24, 24),
    # The account centre and the forum.
    "ArrowDown.png": (23, 60),
    "ArrowUp.png": (23, 60),
    "KYDiscuzAvatar.png": (40, 40),
    "KYDisuzMessageBg.png": (40, 40),
    "KYDisuzPageIndex.png": (40, 30),
    "KY_Release_down.png": (60, 30),
    "KY_Release_up.png": (60, 30),
    "KyCloseButton.png": (30, 30),
    "KyDiscuzCamera.png": (30, 30),
    "KyDiscuzCameraW.png": (30, 30),
    "KyDiscuzNewImage.png": (30, 30),
    "KyDiscuzNewImageAdd.png": (30, 30),
    "KyDiscuzNoContext.png": (100, 100),
    "KyDiscuzSendPost.png": (30, 30),
    "QQ_log.png": (40, 40),
    "Sina_log.png": (40, 40),
    "bbs_arrow_upload.png": (20, 20),
    "bbs_attatch_download.png": (20, 20),
    "bbs_avatar_default.png": (40, 40),
    "bbs_avatar_default_highlighted.png": (40, 40),
    "bbs_avatar_default_normal.png": (40, 40),
    "bbs_community_default_highlighted.png": (40, 40),
    "bbs_community_default_normal.png": (40, 40),
    "bbs_infocell_arrow.png": (8, 13),
    "bbs_mygame_default.png": (40, 40),
    "bbs_newpost_imageadd.png": (60, 60),
    "bbs_order_default.png": (40, 40),
    "bbs_postlist_cell_icon.png": (10, 10),
    "bbs_postlist_cell_separator.png": (280, 1),
    "bbs_reply_upload_highlighted.png": (30, 30),
    "bbs_reply_upload_normal.png": (30, 30),
    "bbs_setting_email_button.png": (40, 40),
    "bbs_setting_guest_icon.png": (24, 24),
    "bbs_setting_kyrano_button.png": (40, 40),
    "bbs_setting_mobile_button.png": (40, 40),
    "bbs_setting_qq_button.png": (40, 40),
    "bbs_setting_separator.png": (280, 1),
    "bbs_setting_sina_button.png": (40, 40),
    "bbs_topbar_separator.png": (610, 6),
    "bbs_topbar_separator_long.png": (426, 6),
    "bbs_topbar_separator_middle.png": (280, 6),
    "bbs_upgrade_background.png": (40, 40),
    "bbs_upgrade_separator_long_v.png": (1, 60),
    "bbs_upgrade_separator_short_v.png": (1, 30),
    "bbs_upload_delete.png": (20, 20),
    "bind_thirdparty_qq.png": (40, 40),
    "bind_thirdparty_sina.png": (40, 40),
    "bindphone_seperator.png": (610, 6),
    "bindphone_seperator_iphone_landscape.png": (426, 6),
    "bindphone_seperator_iphone_portrait.png": (280, 6),
    "bindphone_success_icon.png": (40, 40),
    "bottomDiscuzDown.png": (80, 49),
    "bottomDiscuzDownHorizontal.png": (120, 40),
    "bottomDiscuzUp.png": (80, 49),
    "bottomDiscuzUpHorizontal.png": (120, 40),
    "bottomPersonalDown.png": (80, 49),
    "bottomPersonalDownHorizontal.png": (120, 40),
    "bottomPersonalUp.png": (80, 49),
    "bottomPersonalUpHorizontal.png": (120, 40),
    "btn_search_highlight.png": (30, 30),
    "btn_search_normal.png": (30, 30),
    "keyboard-down.png": (30, 30),
    "kr-44.png": (44, 44),
    "kr_icon.png": (40, 40),
    "kyDiscuzUpload.png": (30, 30),
    "ky_account_bg.png": (40, 40),
    "ky_cutOff.png": (280, 1),
    "ky_exitDown.png": (44, 44),
    "ky_exitUp.png": (44, 44),
    "ky_gameDefault.png": (40, 40),
    "ky_myAvatar.png": (40, 40),
    "ky_myOrderDown.png": (44, 44),
    "ky_myOrderUp.png": (44, 44),
    "ky_qorLogo.png": (100, 40),
    "ky_topBG.png": (40, 44),
    "ky_whriteDown.png": (40, 20),
    "ky_whriteLeft.png": (20, 40),
    "ky_whriteLeftHorizontal.png": (40, 20),
    "ky_whriteRight.png": (20, 40),
    "ky_whriteRightHorizontal.png": (40, 20),
    "messsageViewBG.png": (40, 40),
    "middlecell2.png": (40, 40),
    "middletableviewBG.png": (40, 40),
    "promptViewBG.png": (40, 40),
    "qq-44.png": (44, 44),
    "reply-img.png": (20, 20),
    "replyImage.png": (20, 20),
    "rightbuttonDown.png": (44, 44),
    "rightbuttonUp.png": (44, 44),
    "rightdiscuzDown.png": (44, 44),
    "rightdiscuzUp.png": (44, 44),
    "sina-44.png": (44, 44),
    "tarvoIcon.png": (40, 40),
}


def colour_of(index):
    """A colour of its own for the index-th image: hues a golden angle apart, in three bands of
    saturation and value, never near white, black or grey."""
    hue = (index * 0.61803398875) % 1.0
    sat = (0.55, 0.7, 0.85)[index % 3]
    val = (0.92, 0.8, 0.68)[(index // 3) % 3]
    return tuple(round(c * 255) for c in colorsys.hsv_to_rgb(hue, sat, val))


def image_bytes(width, height, colour):
    edge = tuple(c * 6 // 10 for c in colour)
    rows = []
    for y in range(height):
        for x in range(width):
            border = x == 0 or y == 0 or x == width - 1 or y == height - 1
            rows.append(bytes((*(edge if border and width > 2 and height > 2 else colour), 255)))
    return b"".join(rows)


def main():
    os.makedirs(here, exist_ok=True)
    seen = set()
    for index, (name, (w, h)) in enumerate(IMAGES.items()):
        colour = colour_of(index)
        assert colour not in seen, name
        seen.add(colour)
        scale = 2 if "@2x" in name else 1
        with open(os.path.join(here, name), "wb") as out:
            out.write(png_rgba(w * scale, h * scale, image_bytes(w * scale, h * scale, colour)))
    # The post pages' template folder is make_thread_html.py's.
    for stale in set(os.listdir(here)) - set(IMAGES) - {"KYThreadHtml"}:
        os.remove(os.path.join(here, stale))


if __name__ == "__main__":
    main()
